#pragma once
// A parsed XMP packet, read only. A packet that could not be parsed is
// simply not valid and yields no properties.
#include <cstddef>
#include <string>

#include "xmp/xmp_namespaces.h"
#include "xmp/xmp_tree.h"

class XmpPacket {
 public:
  // Parses length bytes of packet text. Initialises the toolkit on first use.
  XmpPacket(const char* data, size_t length);

  bool isValid() const { return valid_; }
  // The value of a simple property; false when absent (or not valid).
  bool property(const char* ns, const char* name, std::string& value) const;
  // Item index (1 for the first) of an array property.
  bool arrayItem(const char* ns, const char* name, int index, std::string& value) const;

 private:
  KMO_XmpTree tree_;
  bool valid_ = false;
};
