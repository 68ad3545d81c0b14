#pragma once
// A parsed XMP packet, read only. The toolkit reports failures through
// return values; a packet that could not be created or parsed is simply
// not valid and yields no properties.
#include <cstddef>
#include <string>

// The EXIF namespace of the XMP standard (prefix "exif").
extern const char* const exif_xmp_namespace_uri;

class XmpPacket {
 public:
  // Parses length bytes of packet text. Initialises the toolkit on first use.
  XmpPacket(const char* data, size_t length);
  ~XmpPacket();
  XmpPacket(const XmpPacket&) = delete;
  XmpPacket& operator=(const XmpPacket&) = delete;

  bool isValid() const { return xmp_ != nullptr; }
  // The value of a simple property; false when absent (or not valid).
  bool property(const char* ns, const char* name, std::string& value) const;
  // Item index (1 for the first) of an array property.
  bool arrayItem(const char* ns, const char* name, int index, std::string& value) const;

 private:
  void* xmp_ = nullptr;  // the toolkit's packet object
};
