#pragma once
// The text encoding of XMP that other programs wrote. The toolkit parses
// UTF-8 (and bytes it takes for UTF-8); XMP in another encoding - the one
// its XML declaration names, or UTF-16 or UTF-32 told by its byte-order
// mark or its first bytes - is converted to UTF-8 before it is parsed, and
// a sidecar written again goes back into the encoding it had, behind the
// same byte-order mark and XML declaration, so that every value a write
// does not change keeps its bytes. XMP whose encoding cannot be read and
// written again exactly is not parsed, and the sidecar is not rewritten.
#include <QByteArray>
#include <QString>

class QTextCodec;

struct kmo_xmp_text_t {
  // The text for the toolkit: empty when the bytes themselves are given to
  // it (UTF-8, or no other encoding declared); otherwise the converted text
  // without its XML declaration.
  QByteArray utf8;
  // The encoding a sidecar is written back in; null: the toolkit's UTF-8,
  // as it serialises.
  QTextCodec* codec = nullptr;
  QByteArray bom;       // the byte-order mark the bytes start with (converted encodings)
  QString declaration;  // the XML declaration they start with (converted encodings)
  // Why the encoding cannot be kept, in words for the log and the user;
  // empty when it can.
  QString refusal;

  bool keepable() const { return refusal.isEmpty(); }
  bool converted() const { return codec != nullptr; }
};

// The encoding of XMP bytes, and their text for the toolkit.
kmo_xmp_text_t kmo_xmp_text_of(const QByteArray& bytes);

// The serialised XMP (UTF-8, no declaration) in the encoding of `like`:
// behind its byte-order mark and declaration, with every character that
// the encoding has no bytes for written as a character reference. Bytes of
// an encoding that is not converted are the serialised ones. False, with
// why, when the result would not read back as the same text.
bool kmo_xmp_encode_like(const kmo_xmp_text_t& like, const QByteArray& utf8, QByteArray& out, QString& why);
