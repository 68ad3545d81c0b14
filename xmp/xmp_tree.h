#pragma once
// One XMP tree over the toolkit's C interface. The toolkit raises nothing:
// every call's result is checked here, and a property that is missing is
// told apart from one the toolkit cannot read (a value of the wrong kind,
// a broken path), which callers answer differently.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include <exempi/xmp.h>

// The outcome of reading one property.
enum class xmp_get_t { found, absent, failed };

// Serialise options: the packet wrapper ("<?xpacket ...?>") is left out.
constexpr uint32_t XMP_SERIALISE_NO_WRAPPER = XMP_SERIAL_OMITPACKETWRAPPER;

// Whether serialised XMP parses again. The toolkit writes the names of
// other programs' namespaces back into their declarations as they stand,
// so a name with a quote or a markup character in it makes text that is no
// XML: such text is never stored.
bool xmpTextReadsBack(const QByteArray& text);

class KMO_XmpTree {
 public:
  // An empty tree. Initialises the toolkit on first use.
  KMO_XmpTree();
  ~KMO_XmpTree();
  KMO_XmpTree(const KMO_XmpTree& other);  // a deep copy
  KMO_XmpTree& operator=(const KMO_XmpTree& other);
  KMO_XmpTree(KMO_XmpTree&& other) noexcept;
  KMO_XmpTree& operator=(KMO_XmpTree&& other) noexcept;

  // False only when the toolkit could not make the tree at all; every call
  // on such a tree fails.
  bool isValid() const { return xmp_ != nullptr; }

  // Replaces the tree by the parsed packet (no parse options). On a parse
  // error the tree is left empty, the answer is false and parseError()
  // tells why; the toolkit's own complaint is kept off the error stream.
  // A packet in another text encoding than UTF-8 is parsed from its text
  // converted to UTF-8 (xmp_text_encoding.h); one whose encoding cannot be
  // converted does not parse.
  bool parse(const char* data, size_t length);
  bool parse(const QByteArray& packet) { return parse(packet.constData(), size_t(packet.size())); }
  // Why the last parse failed, in the toolkit's words; empty after a
  // parse that succeeded.
  const QString& parseError() const { return parseError_; }
  // Removes every property.
  void erase();

  // `path` is a property name or a path into it ("ToneCurve[2]").
  bool has(const char* ns, const char* path) const;
  // A simple property's text; an array or structure is unreadable as text.
  xmp_get_t getText(const char* ns, const char* path, QString& value, uint32_t* options = nullptr) const;
  xmp_get_t getInt(const char* ns, const char* path, int32_t& value) const;
  xmp_get_t getReal(const char* ns, const char* path, double& value) const;
  xmp_get_t getDate(const char* ns, const char* path, XmpDateTime& value, uint32_t* options = nullptr) const;
  // A localized text of an alternative-text array; genericLang may be null.
  xmp_get_t getLocalizedText(const char* ns, const char* path, const char* genericLang, const char* specificLang,
                             QString& value) const;
  // Ordered arrays; items are numbered from 1. The count walks the items,
  // so an absent array counts 0 and answers absent.
  xmp_get_t countArrayItems(const char* ns, const char* path, int& count) const;
  xmp_get_t getArrayItem(const char* ns, const char* path, int index, QString& value) const;

  // Setters and deleters answer false when the toolkit refused.
  bool setText(const char* ns, const char* path, const QString& value);
  bool setInt(const char* ns, const char* path, int32_t value);
  bool setReal(const char* ns, const char* path, double value);
  bool setDate(const char* ns, const char* path, const XmpDateTime& value);
  bool setLocalizedText(const char* ns, const char* path, const char* genericLang, const char* specificLang,
                        const QString& value);
  // Appends an item, creating the array with arrayOptions
  // (XMP_PROP_ARRAY_IS_ORDERED for a sequence) when it is absent.
  bool appendArrayItem(const char* ns, const char* path, uint32_t arrayOptions, const QString& value);
  bool deleteArrayItem(const char* ns, const char* path, int index);
  // Deleting an absent property succeeds.
  bool deleteProperty(const char* ns, const char* path);

  // UTF-8 text of the tree. The first form uses the toolkit's own newline
  // and indent; the second the given ones (empty texts allowed).
  bool serialise(QByteArray& out, uint32_t options, uint32_t padding = 0) const;
  bool serialise(QByteArray& out, uint32_t options, uint32_t padding, const char* newline, const char* indent,
                 int baseIndent) const;

  // The toolkit's object, for the file layer.
  XmpPtr handle() const { return xmp_; }

 private:
  XmpPtr xmp_ = nullptr;
  QString parseError_;
};
