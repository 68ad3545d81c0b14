// Sidecars that other programs wrote in another text encoding than UTF-8,
// through the real reader and writer: their values read as their text, a
// write keeps the encoding, its mark and its declaration and every foreign
// value's bytes, and a sidecar whose encoding cannot be kept is left as it
// was.
#include "xmp/xmp_text_encoding.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextCodec>

#include "tests/support/decode/file_bytes.h"
#include "vocab/kmo_prefs.h"
#include "xmp/xmp_config_from_settings.h"
#include "xmp/xmp_read.h"
#include "xmp/xmp_write.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace xmp_xmp_text_encoding_test {

namespace {

// A sidecar of another program: its caption, and a value of its own
// namespace, around the given XML declaration.
QString foreignText(const QString& declaration, const QString& caption) {
  return declaration + QStringLiteral(R"(
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:other="http://example.com/other/1.0/" other:Keep="%1">
   <dc:description><rdf:Alt><rdf:li xml:lang="x-default">%1</rdf:li></rdf:Alt></dc:description>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
)")
                           .arg(caption);
}

QByteArray encoded(const char* codec, const QString& text) {
  QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
  return QTextCodec::codecForName(codec)->fromUnicode(text.constData(), text.size(), &state);
}

QString decoded(const char* codec, const QByteArray& bytes) {
  QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
  return QTextCodec::codecForName(codec)->toUnicode(bytes.constData(), bytes.size(), &state);
}

KMO_XMPWConfig config() { return makeXMPConfigFromSettings(KMO_Prefs(), 1); }

bool readBack(const QString& image, XMPData& data) {
  return readXmpData(image, QByteArray(), data, XMPF_RATING | XMPF_TITLE | XMPF_DESCRIPTION, config(),
                     nullptr, nullptr);
}

struct encoding_case_t {
  const char* name;
  const char* codec;        // the bytes' encoding
  const char* bom;          // the byte-order mark they start with
  int bomLength;
  const char* declaration;  // the XML declaration they start with
  const char* caption;      // a text the encoding holds
};

}  // namespace

TEST(XmpTextEncoding, AWriteKeepsTheEncodingOfTheSidecarAndTheBytesOfEveryForeignValue) {
  const encoding_case_t cases[] = {
      {"ISO-8859-1", "ISO-8859-1", "", 0, R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", "café à la crème"},
      {"windows-1252", "windows-1252", "", 0, R"(<?xml version="1.0" encoding="windows-1252"?>)", "café “crème” €"},
      {"ISO-8859-15", "ISO-8859-15", "", 0, R"(<?xml version='1.0' encoding='ISO-8859-15'?>)", "crème à 5 €"},
      {"Shift_JIS", "Shift_JIS", "", 0, R"(<?xml version="1.0" encoding="Shift_JIS"?>)", "富士山の写真"},
      {"UTF-16LE with mark", "UTF-16LE", "\xFF\xFE", 2, R"(<?xml version="1.0" encoding="UTF-16"?>)", "café 写真"},
      {"UTF-16BE with mark", "UTF-16BE", "\xFE\xFF", 2, R"(<?xml version="1.0" encoding="UTF-16"?>)", "café 写真"},
      {"UTF-16LE, no mark", "UTF-16LE", "", 0, R"(<?xml version="1.0" encoding="UTF-16LE"?>)", "café 写真"},
      {"UTF-32LE with mark", "UTF-32LE", "\xFF\xFE\x00\x00", 4, "", "café 写真"},
      {"UTF-16BE, no mark", "UTF-16BE", "", 0, R"(<?xml version="1.0" encoding="UTF-16BE"?>)", "café 写真"},
      {"UTF-32BE with mark", "UTF-32BE", "\x00\x00\xFE\xFF", 4, "", "café 写真"},
      {"UTF-32LE, no mark", "UTF-32LE", "", 0, R"(<?xml version="1.0" encoding="UTF-32"?>)", "café 写真"},
      {"UTF-32BE, no mark", "UTF-32BE", "", 0, R"(<?xml version="1.0" encoding="UTF-32"?>)", "café 写真"},
      {"UTF-8, declared", "UTF-8", "", 0, R"(<?xml version="1.0" encoding="UTF-8"?>)", "café 写真"},
  };
  // A title with characters that no 8-bit encoding above holds all of.
  const QString title = QStringLiteral("Ünïcødé € 写 ✓ 𝄞");
  for (const encoding_case_t& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("a.CR2"));
    const QString sidecar = dir.filePath(QStringLiteral("a.xmp"));
    const QString caption = QString::fromUtf8(c.caption);
    const QByteArray bom(c.bom, c.bomLength);
    const QByteArray before = bom + encoded(c.codec, foreignText(QString::fromLatin1(c.declaration), caption));
    ASSERT_FALSE(kmo::test::writeBytes(image, "raw").isEmpty());
    ASSERT_FALSE(kmo::test::writeBytes(sidecar, before).isEmpty());

    XMPData read;
    ASSERT_TRUE(readBack(image, read));
    EXPECT_EQ(read.description, caption);

    XMPData data;
    data.rating = 4;
    data.title = title;
    ASSERT_EQ(writeXMPData(image, QString(), QByteArray(), data, XMPF_RATING | XMPF_TITLE, config(), nullptr,
                           nullptr, nullptr),
              XMPR_WRITTEN);
    const QByteArray after = kmo::test::readBytes(sidecar);
    const bool utf8 = QByteArray(c.codec) == "UTF-8";
    // The mark and the declaration stay (UTF-8 is written as the toolkit
    // serialises it), and the foreign caption keeps its bytes.
    if (!utf8) EXPECT_TRUE(after.startsWith(bom + encoded(c.codec, QString::fromLatin1(c.declaration))));
    EXPECT_EQ(after.count(encoded(c.codec, QStringLiteral(">%1<").arg(caption))), 2);
    EXPECT_FALSE(decoded(c.codec, after.mid(bom.size())).contains(QChar::ReplacementCharacter));
    EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("a.xmp.bak")));

    XMPData again;
    ASSERT_TRUE(readBack(image, again));
    EXPECT_EQ(again.rating, 4);
    EXPECT_EQ(again.title, title);
    EXPECT_EQ(again.description, caption);
  }
}

TEST(XmpTextEncoding, ASidecarWhoseEncodingCannotBeKeptIsNeitherReadNorRewritten) {
  const QByteArray body = foreignText(QString(), QStringLiteral("caf\u00E9")).toLatin1();
  const struct {
    const char* name;
    QByteArray bytes;
    const char* refusal;
  } cases[] = {
      {"an encoding that is not known", R"(<?xml version="1.0" encoding="x-no-such-encoding"?>)" + body,
       "the text encoding \"x-no-such-encoding\" is not known"},
      {"bytes the encoding does not have", R"(<?xml version="1.0" encoding="US-ASCII"?>)" + body,
       "its bytes are not valid text in the encoding \"US-ASCII\""},
      {"a UTF-16 text cut in a character",
       QByteArray("\xFF\xFE", 2) + encoded("UTF-16LE", QString::fromLatin1(body)) + 'x',
       "its bytes are not valid text in the encoding \"UTF-16LE\""},
      // Read in the encoding it names, the text opens with no declaration:
      // the name cannot be the text's own.
      {"an encoding in which the declaration is no declaration", R"(<?xml version="1.0" encoding="IBM037"?>)" + body,
       "its bytes do not read as text in the encoding \"IBM037\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("a.CR2"));
    const QString sidecar = dir.filePath(QStringLiteral("a.xmp"));
    ASSERT_FALSE(kmo::test::writeBytes(image, "raw").isEmpty());
    ASSERT_FALSE(kmo::test::writeBytes(sidecar, c.bytes).isEmpty());
    EXPECT_FALSE(kmo_xmp_text_of(c.bytes).keepable());
    EXPECT_EQ(kmo_xmp_text_of(c.bytes).refusal, QString::fromLatin1(c.refusal));

    XMPData read;
    EXPECT_FALSE(readBack(image, read));
    XMPData data;
    data.rating = 4;
    EXPECT_EQ(writeXMPData(image, QString(), QByteArray(), data, XMPF_RATING, config(), nullptr, nullptr, nullptr),
              XMPR_ENCODING_REFUSED);
    EXPECT_EQ(kmo::test::readBytes(sidecar), c.bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
  }
}

// What the reader hands the toolkit: bytes that are UTF-8 (a UTF-8 mark,
// UTF-8 declared or nothing declared) and a declared UTF-16 or UTF-32 that
// the bytes do not show go as they are; a declared 8-bit encoding and a
// wide text told by its mark or first bytes are converted, the mark and
// the declaration (when it closes within its first 1024 characters) kept
// apart.
TEST(XmpTextEncoding, OnlyForeignEncodingsAreConvertedAndTheirMarkAndDeclarationKeptApart) {
  const QString body = QStringLiteral("<x>caf\u00e9</x>");
  const auto declared = [](const char* name) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(QLatin1String(name));
  };
  // A declaration whose "?>" starts at character `at`.
  const auto padded = [](int at) {
    QString d = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"");
    return d + QString(at - d.size(), QLatin1Char(' ')) + QStringLiteral("?>");
  };
  const struct {
    const char* what;
    QByteArray bytes;
    const char* codec;  // null: not converted
    QByteArray bom;
    QString declaration;
  } cases[] = {
      {"UTF-8 mark before another declaration", "\xEF\xBB\xBF" + encoded("ISO-8859-1", declared("ISO-8859-1") + body),
       nullptr, {}, {}},
      {"UTF-8 declared", (declared("UTF-8") + body).toUtf8(), nullptr, {}, {}},
      {"UTF-16BE declared, 8-bit bytes", (declared("UTF-16BE") + "<x/>").toUtf8(), nullptr, {}, {}},
      {"UTF-16 declared, 8-bit bytes", (declared("UTF-16") + "<x/>").toUtf8(), nullptr, {}, {}},
      {"UTF-32LE declared, 8-bit bytes", (declared("UTF-32LE") + "<x/>").toUtf8(), nullptr, {}, {}},
      {"nothing declared", QByteArray("<?xml version=\"1.0\"?><x/>"), nullptr, {}, {}},
      {"no space after the name", QByteArray("<?xml\x01version=\"1.0\" encoding=\"ISO-8859-1\"?><x/>"), nullptr, {},
       {}},
      {"ISO-8859-1 declared", encoded("ISO-8859-1", declared("ISO-8859-1") + body), "ISO-8859-1", {},
       declared("ISO-8859-1")},
      {"declaration closing at 1024", encoded("ISO-8859-1", padded(1024) + body), "ISO-8859-1", {}, padded(1024)},
      {"declaration closing at 1025", encoded("ISO-8859-1", padded(1025) + body), nullptr, {}, {}},
      {"UTF-16LE, first bytes", encoded("UTF-16LE", declared("UTF-16") + body), "UTF-16LE", {}, declared("UTF-16")},
      {"UTF-16BE, first bytes", encoded("UTF-16BE", declared("UTF-16") + body), "UTF-16BE", {}, declared("UTF-16")},
      {"UTF-16LE mark", "\xFF\xFE" + encoded("UTF-16LE", body), "UTF-16LE", "\xFF\xFE", {}},
      {"UTF-32LE, first bytes", encoded("UTF-32LE", body), "UTF-32LE", {}, {}},
      {"UTF-32BE mark", QByteArray("\x00\x00\xFE\xFF", 4) + encoded("UTF-32BE", body), "UTF-32BE",
       QByteArray("\x00\x00\xFE\xFF", 4), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const kmo_xmp_text_t t = kmo_xmp_text_of(c.bytes);
    EXPECT_TRUE(t.keepable()) << qPrintable(t.refusal);
    ASSERT_EQ(t.converted(), c.codec != nullptr);
    if (!c.codec) {
      EXPECT_TRUE(t.utf8.isEmpty());
      continue;
    }
    EXPECT_EQ(t.codec->name(), QByteArray(c.codec));
    EXPECT_EQ(t.bom, c.bom);
    EXPECT_EQ(t.declaration, c.declaration);
    EXPECT_EQ(QString::fromUtf8(t.utf8), body);
  }
}

}  // namespace xmp_xmp_text_encoding_test
