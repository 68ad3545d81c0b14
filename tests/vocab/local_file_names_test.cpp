#include "vocab/local_file_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>

#include <vector>

#include "tests/support/qt_gtest_printers.h"

namespace {

// Whether every surrogate of the text is half of a pair: text Qt's regular
// expressions (and so its name filters) can match.
bool validUtf16(const QString& text) {
  for (int i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    if (text[i].isSurrogate()) return false;
  }
  return true;
}

// Names as cameras, archives and other systems leave them.
const QByteArray kNames[] = {
    "IMG_0001.CR2",
    "caf\xc3\xa9.jpg",            // UTF-8
    "caf\xe9.jpg",                // Latin-1
    // Valid characters of each length beside a byte that opens no sequence:
    // the kept byte makes the whole name go through the own encoder.
    "\xe5\x86\x99\xe7\x9c\x9f\xe2\x82\xac\xff.ARW",
    "a\x7f\xe0\xa0\x80\xef\xbf\xbc\xfe.jpg",
    "caf\xc3\xa9\xdf\xbf\xe9.jpg",
    "\xf0\x9f\x93\xb7\xf4\x8f\xbf\xbf\x80.jpg",
    "\xff\xfe.NEF",               // bytes that open no sequence
    "cut\xe2\x82.jpg",            // a sequence cut short
    "over\xc0\xaf.jpg",           // an overlong "/"
    "sur\xed\xa0\x80.jpg",        // an encoded surrogate
    "cam\xf0\x9f\x93\xb7.jpg",    // beyond the 16-bit range
    "\xef\xbb\xbf" "bom.jpg",     // a byte-order mark in front
    "big\xf4\x90\x80\x80.jpg",    // past U+10FFFF
    "esc\xee\xbe\x80.jpg",        // the private character that stands for byte 0x80
    "trail\xc3",                  // a lead byte at the very end
};

TEST(LocalFileNames, EveryNameComesBackToItsBytes) {
  for (const QByteArray& bytes : kNames) {
    SCOPED_TRACE(bytes.toHex().toStdString());
    const QString name = kmo_decode_file_name(bytes);
    EXPECT_EQ(kmo_encode_file_name(name), bytes);
    // Valid UTF-8 reads as the UTF-8 codec reads it.
    const QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    const QString viaUtf8 = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0 && !bytes.contains("\xee\xbe") &&
        !bytes.startsWith("\xef\xbb\xbf")) {
      EXPECT_EQ(name, viaUtf8);
    }
    EXPECT_TRUE(validUtf16(name));
    EXPECT_FALSE(name.contains(QChar(0xFFFD)));
  }
}

TEST(LocalFileNames, AStreamCutInsideACharacterReadsTheCharacter) {
  kmo_install_local_file_names();
  const QByteArray text = "pr\xc3\xa9sentation \xf0\x9f\x93\xb7 caf\xe9!";
  for (int cut = 1; cut < text.size(); ++cut) {
    SCOPED_TRACE(cut);
    QTextDecoder decoder(QTextCodec::codecForLocale());
    QString read = decoder.toUnicode(text.left(cut));
    read += decoder.toUnicode(text.mid(cut));
    EXPECT_EQ(read, kmo_decode_file_name(text));
  }
}

TEST(LocalFileNames, TextEncodedInPiecesGivesTheBytesOfTheWhole) {
  kmo_install_local_file_names();
  const QByteArray bytes = "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7\xff end";
  const QString text = kmo_decode_file_name(bytes);
  for (int cut = 1; cut < text.size(); ++cut) {
    SCOPED_TRACE(cut);
    QTextEncoder encoder(QTextCodec::codecForLocale());
    QByteArray written = encoder.fromUnicode(text.left(cut));
    written += encoder.fromUnicode(text.mid(cut));
    EXPECT_EQ(written, bytes);
  }
  // A high surrogate with nothing after it, and a low one alone, become "?".
  const QString lone = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b") + QChar(0xDCF7);
  EXPECT_EQ(kmo_encode_file_name(lone), "a?b?");
  EXPECT_EQ(kmo_encode_file_name(QString(QChar(0xD83D))), "?");
  EXPECT_EQ(QTextCodec::codecForLocale()->fromUnicode(QString(QChar(0xD83D))), "?");
}

// With the codec in place, a folder of ten files lists ten, and each listed
// path opens the file it names.
TEST(LocalFileNames, AFolderListsEveryFileAndEachPathOpensIt) {
  kmo_install_local_file_names();
  QTemporaryDir dir;
  for (const QByteArray& bytes : kNames) {
    const int fd = ::open((QFile::encodeName(dir.path()) + '/' + bytes).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0) << bytes.toHex().toStdString();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
  }
  QDir folder(dir.path());
  folder.setNameFilters({"*"});
  const QFileInfoList listed = folder.entryInfoList(QDir::Files);
  EXPECT_EQ(listed.size(), int(std::size(kNames)));
  for (const QFileInfo& info : listed) {
    QFile f(info.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << QFile::encodeName(info.fileName()).toHex().toStdString();
    EXPECT_EQ(f.readAll(), QFile::encodeName(info.fileName()));
  }
}

// The units each boundary sequence reads as: a character, or its bytes
// kept one by one as U+EF00 + byte.
TEST(LocalFileNames, SequencesAtTheLimitsOfEachLengthReadAsTheyMust) {
  struct Case {
    QByteArray bytes;
    std::vector<char16_t> units;
  } cases[] = {
      {"\xc1\x80", {0xEFC1, 0xEF80}},
      {"\xc2\x80", {0x0080}},
      {"\xdf\xbf", {0x07FF}},
      {"\xe0\x9f\x80", {0xEFE0, 0xEF9F, 0xEF80}},
      {"\xe0\xa0\x80", {0x0800}},
      {"\xed\x9f\xbf", {0xD7FF}},
      {"\xed\xa0\x80", {0xEFED, 0xEFA0, 0xEF80}},
      {"\xef\xbf\xbf", {0xFFFF}},
      {"\xee\xbd\xbf", {0xEF7F}},
      {"\xee\xbe\x80", {0xEFEE, 0xEFBE, 0xEF80}},
      {"\xee\xbf\xbf", {0xEFEE, 0xEFBF, 0xEFBF}},
      {"\xef\x80\x80", {0xF000}},
      {"\xf0\x8f\xbf\xbf", {0xEFF0, 0xEF8F, 0xEFBF, 0xEFBF}},
      {"\xf0\x90\x80\x80", {0xD800, 0xDC00}},
      {"\xf4\x8f\xbf\xbf", {0xDBFF, 0xDFFF}},
      {"\xf4\x90\x80\x80", {0xEFF4, 0xEF90, 0xEF80, 0xEF80}},
      {"\xf5\x80", {0xEFF5, 0xEF80}},
      {"\xe2\x82x", {0xEFE2, 0xEF82, 'x'}},
      {"\xc3\xa9\x7f", {0x00E9, 0x007F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    const QString read = kmo_decode_file_name(c.bytes);
    std::vector<char16_t> units;
    for (QChar u : read) units.push_back(u.unicode());
    EXPECT_EQ(units, c.units);
    EXPECT_EQ(kmo_encode_file_name(read), c.bytes);
  }
}

}  // namespace
