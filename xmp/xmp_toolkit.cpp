/*
 * Starts exempi and then registers the two namespaces, stopping at the first step that fails.
 */
#include "xmp/xmp_toolkit.h"

#include <exempi/xmp.h>

const char* const kmo_xmp_namespace_uri = "http://ns.corvid-llc.com/kelmora/1.0/";
const char* const kmo_xmp_namespace_prefix = "corvid";
const char* const lr_xmp_namespace_uri = "http://ns.adobe.com/lightroom/1.0/";
const char* const lr_xmp_namespace_prefix = "lr";

namespace {

bool registerNamespace(const char* uri, const char* prefix) {
  // The toolkit reports here the prefix it really registered, which may differ from the one asked
  // for; only success is passed on.
  XmpStringPtr registered = xmp_string_new();
  const bool ok = xmp_register_namespace(uri, prefix, registered);
  xmp_string_free(registered);
  return ok;
}

}  // namespace

bool xmp_toolkit_init() {
  if (!xmp_init()) return false;
  return registerNamespace(kmo_xmp_namespace_uri, kmo_xmp_namespace_prefix) &&
         registerNamespace(lr_xmp_namespace_uri, lr_xmp_namespace_prefix);
}
