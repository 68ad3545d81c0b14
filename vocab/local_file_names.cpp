#include "vocab/local_file_names.h"

#include <QTextCodec>

namespace {

constexpr char16_t kEscapeBase = 0xEF00;  // a kept byte b is U+EF00 + b (b >= 0x80)

bool isEscape(char32_t cp) { return cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF; }

bool isContinuation(uchar b) { return (b & 0xC0) == 0x80; }

// The length of the sequence a lead byte opens; 0 for a byte that opens none.
int sequenceLength(uchar lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether `b` may follow `lead` as the sequence's second byte: the limits
// that keep out overlong forms, surrogates and code points past U+10FFFF.
bool validSecond(uchar lead, uchar b) {
  switch (lead) {
    case 0xE0: return b >= 0xA0 && b <= 0xBF;
    case 0xED: return b >= 0x80 && b <= 0x9F;
    case 0xF0: return b >= 0x90 && b <= 0xBF;
    case 0xF4: return b >= 0x80 && b <= 0x8F;
    default: return isContinuation(b);
  }
}

// Writes a code point at `out` and answers the position after it.
QChar* putCodePoint(QChar* out, char32_t cp) {
  if (cp >= 0x10000) {
    *out++ = QChar(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
    *out++ = QChar(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
  } else {
    *out++ = QChar(char16_t(cp));
  }
  return out;
}

// Decodes `bytes`; a sequence cut off at the end is handed back in
// `pending` when the caller goes on with more bytes, else kept byte by byte.
// Every byte gives at most one unit, so the text is written into room of
// the bytes' length.
QString decode(const QByteArray& bytes, QByteArray* pending) {
  const int n = bytes.size();
  QString text(n, Qt::Uninitialized);
  QChar* const begin = text.data();
  QChar* out = begin;
  const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
  int i = 0;
  while (i < n) {
    const uchar lead = data[i];
    if (lead < 0x80) {
      *out++ = QChar(char16_t(lead));
      ++i;
      continue;
    }
    const int length = sequenceLength(lead);
    int valid = length > 0 ? 1 : 0;  // bytes of the sequence seen valid so far
    while (valid > 0 && valid < length && i + valid < n &&
           (valid == 1 ? validSecond(lead, data[i + 1]) : isContinuation(data[i + valid])))
      ++valid;
    if (valid == length && length > 0) {
      char32_t cp = lead & (0x7F >> length);
      for (int k = 1; k < length; ++k) cp = (cp << 6) | (data[i + k] & 0x3F);
      if (!isEscape(cp)) {
        out = putCodePoint(out, cp);
      } else {
        // One of the escape characters itself: its bytes are kept one by one.
        for (int k = 0; k < length; ++k) *out++ = QChar(char16_t(kEscapeBase + data[i + k]));
      }
      i += length;
      continue;
    }
    if (pending && length > 0 && i + valid == n) {
      *pending = bytes.mid(i);
      break;
    }
    *out++ = QChar(char16_t(kEscapeBase + lead));
    ++i;
  }
  text.truncate(int(out - begin));
  return text;
}

void appendUtf8(QByteArray& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Encodes `length` units; a high surrogate at the end is handed back in
// `pendingHigh` when the caller goes on with more text. A surrogate that
// is not half of a pair becomes "?", as with the UTF-8 codec.
QByteArray encode(const QChar* in, int length, char16_t* pendingHigh) {
  QByteArray out;
  out.reserve(length);
  char16_t high = pendingHigh ? *pendingHigh : 0;
  if (pendingHigh) *pendingHigh = 0;
  for (int i = 0; i < length; ++i) {
    const char16_t u = in[i].unicode();
    if (high) {
      if (QChar::isLowSurrogate(u)) {
        appendUtf8(out, QChar::surrogateToUcs4(high, u));
        high = 0;
        continue;
      }
      out += '?';
      high = 0;
    }
    if (QChar::isHighSurrogate(u)) {
      high = u;
    } else if (isEscape(u)) {
      out += char(u - kEscapeBase);
    } else if (QChar::isLowSurrogate(u)) {
      out += '?';
    } else {
      appendUtf8(out, u);
    }
  }
  if (high) {
    if (pendingHigh)
      *pendingHigh = high;
    else
      out += '?';
  }
  return out;
}

// Whether the text needs more than the UTF-8 encoder: surrogates, which
// it writes its own way, or kept bytes.
bool needsOwnEncoding(const QChar* in, int length) {
  for (int i = 0; i < length; ++i)
    if (in[i].isSurrogate() || isEscape(in[i].unicode())) return true;
  return false;
}

bool isAscii(const char* in, int length) {
  for (int i = 0; i < length; ++i)
    if (uchar(in[i]) >= 0x80) return false;
  return true;
}

class FileNameCodec : public QTextCodec {
 public:
  QByteArray name() const override { return QByteArrayLiteral("x-kmo-utf-8-file-names"); }
  // No registered number: a negative one that is none of the others.
  int mibEnum() const override { return -106; }

 protected:
  // The pending bytes of a cut sequence live in the state's words: their
  // count in the first, the bytes in the second.
  QString convertToUnicode(const char* in, int length, ConverterState* state) const override {
    const bool carried = state && state->remainingChars > 0;
    if (!carried && isAscii(in, length)) return QString::fromLatin1(in, length);
    QByteArray bytes;
    if (carried) {
      for (int k = 0; k < state->remainingChars; ++k) bytes += char((state->state_data[1] >> (8 * k)) & 0xFF);
    }
    bytes.append(in, length);
    // A stream of text carries a sequence cut at the end of one piece to
    // the next. A state that skips the header is the check Qt's folder
    // listing makes of one whole name: nothing follows it.
    const bool streaming = state && !(state->flags & IgnoreHeader);
    QByteArray pending;
    const QString out = decode(bytes, streaming ? &pending : nullptr);
    if (state) {
      state->remainingChars = pending.size();
      state->state_data[1] = 0;
      for (int k = 0; k < pending.size(); ++k) state->state_data[1] |= uint(uchar(pending[k])) << (8 * k);
    }
    return out;
  }

  QByteArray convertFromUnicode(const QChar* in, int length, ConverterState* state) const override {
    const bool carried = state && state->remainingChars > 0;
    if (!carried && !needsOwnEncoding(in, length)) return QString::fromRawData(in, length).toUtf8();
    char16_t high = carried ? char16_t(state->state_data[0]) : 0;
    const QByteArray out = encode(in, length, state ? &high : nullptr);
    if (state) {
      state->remainingChars = high ? 1 : 0;
      state->state_data[0] = high;
    }
    return out;
  }
};

}  // namespace

QString kmo_decode_file_name(const QByteArray& bytes) {
  if (isAscii(bytes.constData(), bytes.size())) return QString::fromLatin1(bytes);
  return decode(bytes, nullptr);
}

QByteArray kmo_encode_file_name(const QString& name) {
  if (!needsOwnEncoding(name.constData(), name.size())) return name.toUtf8();
  return encode(name.constData(), name.size(), nullptr);
}

void kmo_install_local_file_names() {
  // Codecs are owned by Qt once made, and live as long as the process.
  static QTextCodec* const codec = [] {
    QTextCodec* made = new FileNameCodec;
    QTextCodec::setCodecForLocale(made);
    return made;
  }();
  (void)codec;
}
