/*
 * Opens the decoder library at run time and fills one process-wide table of its functions. The
 * first caller does the opening and the symbol lookups under a once flag; later callers, on any
 * thread, get the same answer, table or null, with no second try.
 */
#include "rawlib/core/jxl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace {

// Every function found, or false.
bool resolve(void* library, corvid_jxl_decoder_api& api) {
  bool all = true;
  const auto find = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library, name));
    // A miss does not stop the search: the result turns false and the other pointers are still
    // filled.
    all = all && fn;
  };
  find(api.create, "JxlDecoderCreate");
  find(api.destroy, "JxlDecoderDestroy");
  find(api.subscribe_events, "JxlDecoderSubscribeEvents");
  find(api.set_input, "JxlDecoderSetInput");
  find(api.close_input, "JxlDecoderCloseInput");
  find(api.process_input, "JxlDecoderProcessInput");
  find(api.get_basic_info, "JxlDecoderGetBasicInfo");
  find(api.set_image_out_buffer, "JxlDecoderSetImageOutBuffer");
  return all;
}

}  // namespace

const corvid_jxl_decoder_api* corvid_jxl_decoder() {
  static corvid_jxl_decoder_api api;
  static const corvid_jxl_decoder_api* found = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    // The library the build was made against, by its run-time name.
    void* library = dlopen(KMO_JXL_SONAME, RTLD_NOW | RTLD_LOCAL);
    // The pointer is published only after every lookup succeeded, so callers never see a partly
    // filled table.
    if (library && resolve(library, api)) found = &api;
  });
  return found;
}
