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

// UTF-32 is converted here: Qt's encoder writes a stray zero character
// after each character beyond the 16-bit range. Code units that are no
// character become U+FFFD, so that they do not read back the same.
bool isUtf32(QTextCodec* codec, bool& big) {
  const QByteArray name = codec->name();
  big = name == "UTF-32BE";
  return big || name == "UTF-32LE";
}

QString encodingDecode(QTextCodec* codec, const char* data, int length) {
  bool big = false;
  if (isUtf32(codec, big)) {
    QVector<uint> points;
    points.reserve(length / 4);
    for (int i = 0; i + 3 < length; i += 4) {
      const auto byte = [&](int k) { return uint(uchar(data[i + (big ? 3 - k : k)])); };
      const uint point = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
      points << (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF) ? uint(QChar::ReplacementCharacter) : point);
    }
    if (length % 4) points << uint(QChar::ReplacementCharacter);
    return QString::fromUcs4(points.constData(), points.size());
  }
  QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
  return codec->toUnicode(data, length, &state);
}

QByteArray encodingEncode(QTextCodec* codec, const QString& text) {
  bool big = false;
  if (isUtf32(codec, big)) {
    QByteArray out;
    const QVector<uint> points = text.toUcs4();
    out.reserve(points.size() * 4);
    for (const uint point : points)
      for (int k = 0; k < 4; ++k) out += char(point >> (8 * (big ? 3 - k : k)));
    return out;
  }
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
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.unicode() < 0x80) {
      written += c;
      continue;
    }
    const int length = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
    const QString character = text.mid(i, length);
    if (like.codec->canEncode(character))
      written += character;
    else
      written += QStringLiteral("&#%1;").arg(character.toUcs4().value(0));
    i += length - 1;
  }
  const QByteArray body = encodingEncode(like.codec, written);
  if (encodingDecode(like.codec, body.constData(), body.size()) != written) {
    why = QStringLiteral("the text cannot be written in the encoding \"%1\"").arg(QString::fromLatin1(like.codec->name()));
    return false;
  }
  out = like.bom + body;
  return true;
}
