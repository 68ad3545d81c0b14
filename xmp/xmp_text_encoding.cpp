#include "xmp/xmp_text_encoding.h"

#include <QRegularExpression>
#include <QTextCodec>
#include <QVector>

#include <cstring>

namespace {

// Qt's numbers (IANA MIBenum) of the encodings that need no conversion or
// that only a byte-order mark or a byte pattern can announce.
constexpr int kMibUtf8 = 106;
constexpr int kMibUtf16First = 1013;  // UTF-16BE, UTF-16LE, UTF-16, UTF-32, UTF-32BE, UTF-32LE
constexpr int kMibUtf16Last = 1019;

// The XML declaration must open the text; its end lies well within this.
constexpr int kLongestDeclaration = 1024;

struct wide_mark_t {
  const char* bytes;
  int length;
  bool isBom;  // the bytes are a byte-order mark, else the first character '<'
  const char* codec;
};

// UTF-32 before UTF-16: FF FE 00 00 also starts with the UTF-16LE mark.
const wide_mark_t kWideMarks[] = {
    {"\xFF\xFE\x00\x00", 4, true, "UTF-32LE"}, {"\x00\x00\xFE\xFF", 4, true, "UTF-32BE"},
    {"\xFF\xFE", 2, true, "UTF-16LE"},         {"\xFE\xFF", 2, true, "UTF-16BE"},
    {"<\x00\x00\x00", 4, false, "UTF-32LE"},   {"\x00\x00\x00<", 4, false, "UTF-32BE"},
    {"<\x00", 2, false, "UTF-16LE"},           {"\x00<", 2, false, "UTF-16BE"},
};

bool encodingStartsWith(const QByteArray& bytes, const char* mark, int length) {
  return bytes.size() >= length && memcmp(bytes.constData(), mark, size_t(length)) == 0;
}

QString encodingDecode(QTextCodec* codec, const char* data, int length) {
  QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
  return codec->toUnicode(data, length, &state);
}

QByteArray encodingEncode(QTextCodec* codec, const QString& text) {
  QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
  return codec->fromUnicode(text.constData(), text.size(), &state);
}

// The length of the XML declaration that opens `text`; 0 when none does.
int declarationLength(const QString& text) {
  if (!text.startsWith(QLatin1String("<?xml")) || text.size() < 6 || !text.at(5).isSpace()) return 0;
  const int end = text.indexOf(QLatin1String("?>"), 5);
  return end < 0 || end > kLongestDeclaration ? 0 : end + 2;
}

// Converts `bytes` from `codec`, which the bytes must read back to exactly;
// the declaration opening the text is kept apart.
kmo_xmp_text_t converted(const QByteArray& bytes, int skip, QTextCodec* codec, const QString& name) {
  kmo_xmp_text_t t;
  t.codec = codec;
  t.bom = bytes.left(skip);
  const QString text = encodingDecode(codec, bytes.constData() + skip, bytes.size() - skip);
  if (encodingEncode(codec, text) != bytes.mid(skip)) {
    t.refusal = QStringLiteral("its bytes are not valid text in the encoding \"%1\"").arg(name);
    return t;
  }
  const int declared = declarationLength(text);
  t.declaration = text.left(declared);
  t.utf8 = text.mid(declared).toUtf8();
  return t;
}

}  // namespace

kmo_xmp_text_t kmo_xmp_text_of(const QByteArray& bytes) {
  // A UTF-8 mark: the toolkit's own.
  if (encodingStartsWith(bytes, "\xEF\xBB\xBF", 3)) return {};
  for (const wide_mark_t& m : kWideMarks) {
    if (!encodingStartsWith(bytes, m.bytes, m.length)) continue;
    return converted(bytes, m.isBom ? m.length : 0, QTextCodec::codecForName(m.codec), QString::fromLatin1(m.codec));
  }
  // An encoding of single bytes, or of several whose ASCII characters are
  // their own bytes: the declaration names it.
  static const QRegularExpression encodingName(
      QStringLiteral("\\sencoding\\s*=\\s*([\"'])([A-Za-z][A-Za-z0-9._\\-]*)\\1"));
  const QString head = QString::fromLatin1(bytes.left(kLongestDeclaration + 2));
  const int declared = declarationLength(head);
  if (!declared) return {};
  const QRegularExpressionMatch named = encodingName.match(head.left(declared));
  if (!named.hasMatch()) return {};
  const QString name = named.captured(2);
  QTextCodec* codec = QTextCodec::codecForName(name.toLatin1());
  if (!codec) {
    kmo_xmp_text_t t;
    t.refusal = QStringLiteral("the text encoding \"%1\" is not known").arg(name);
    return t;
  }
  const int mib = codec->mibEnum();
  // UTF-8 needs no conversion; a declared UTF-16 or UTF-32 that the bytes
  // do not show is a declaration that is wrong, which the toolkit reads
  // past as it always has.
  if (mib == kMibUtf8 || (mib >= kMibUtf16First && mib <= kMibUtf16Last)) return {};
  kmo_xmp_text_t t = converted(bytes, 0, codec, name);
  if (t.keepable() && t.declaration.isEmpty())
    t.refusal = QStringLiteral("its bytes do not read as text in the encoding \"%1\"").arg(name);
  return t;
}

bool kmo_xmp_encode_like(const kmo_xmp_text_t& like, const QByteArray& utf8, QByteArray& out, QString& why) {
  if (!like.converted()) {
    out = utf8;
    return true;
  }
  const QString text = QString::fromUtf8(utf8);
  QString written = like.declaration.isEmpty() ? QString() : like.declaration + QLatin1Char('\n');
  written.reserve(written.size() + text.size());
  const QVector<uint> points = text.toUcs4();
  for (const uint point : points) {
    const QString character = QString::fromUcs4(&point, 1);
    if (point < 0x80 || like.codec->canEncode(character))
      written += character;
    else
      written += QStringLiteral("&#%1;").arg(point);
  }
  const QByteArray body = encodingEncode(like.codec, written);
  if (encodingDecode(like.codec, body.constData(), body.size()) != written) {
    why = QStringLiteral("the text cannot be written in the encoding \"%1\"").arg(QString::fromLatin1(like.codec->name()));
    return false;
  }
  out = like.bom + body;
  return true;
}
