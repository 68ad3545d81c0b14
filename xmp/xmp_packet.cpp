#include "xmp/xmp_packet.h"

#include <exempi/xmp.h>

#include "xmp/xmp_toolkit.h"

const char* const exif_xmp_namespace_uri = "http://ns.adobe.com/exif/1.0/";

namespace {

// Initialised once per process, whichever thread comes first.
bool toolkitReady() {
  static const bool ready = xmp_toolkit_init();
  return ready;
}

// Copies the toolkit's string into value and frees it.
bool takeString(XmpStringPtr s, bool found, std::string& value) {
  if (found) value = xmp_string_cstr(s);
  xmp_string_free(s);
  return found;
}

}  // namespace

XmpPacket::XmpPacket(const char* data, size_t length) {
  if (!data || !length || !toolkitReady()) return;
  XmpPtr xmp = xmp_new_empty();
  if (!xmp) return;
  if (!xmp_parse(xmp, data, length)) {
    xmp_free(xmp);
    return;
  }
  xmp_ = xmp;
}

XmpPacket::~XmpPacket() {
  if (xmp_) xmp_free(static_cast<XmpPtr>(xmp_));
}

bool XmpPacket::property(const char* ns, const char* name, std::string& value) const {
  if (!xmp_) return false;
  XmpStringPtr s = xmp_string_new();
  if (!s) return false;
  return takeString(s, xmp_get_property(static_cast<XmpPtr>(xmp_), ns, name, s, nullptr), value);
}

bool XmpPacket::arrayItem(const char* ns, const char* name, int index, std::string& value) const {
  if (!xmp_) return false;
  XmpStringPtr s = xmp_string_new();
  if (!s) return false;
  return takeString(s, xmp_get_array_item(static_cast<XmpPtr>(xmp_), ns, name, index, s, nullptr), value);
}
