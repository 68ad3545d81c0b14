// The JPEG XL decoder library, opened on first use.
#include <gtest/gtest.h>

#include "rawlib/core/jxl_library.h"

namespace rawlib_jxl_library_test {
namespace {

// The library the build was made against is installed beside it: it opens,
// every function is found (each a function of its own), the same table
// every call, and a decoder can be made and given back.
TEST(JxlLibrary, OpensOnceWithEveryFunction) {
  const corvid_jxl_decoder_api* api = corvid_jxl_decoder();
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(corvid_jxl_decoder(), api);
  const void* const fns[] = {
      reinterpret_cast<const void*>(api->create),         reinterpret_cast<const void*>(api->destroy),
      reinterpret_cast<const void*>(api->subscribe_events), reinterpret_cast<const void*>(api->set_input),
      reinterpret_cast<const void*>(api->close_input),    reinterpret_cast<const void*>(api->process_input),
      reinterpret_cast<const void*>(api->get_basic_info), reinterpret_cast<const void*>(api->set_image_out_buffer)};
  for (size_t i = 0; i < 8; i++) {
    EXPECT_NE(fns[i], nullptr) << i;
    for (size_t j = 0; j < i; j++) EXPECT_NE(fns[i], fns[j]) << i << " " << j;
  }
  JxlDecoder* dec = api->create(nullptr);
  ASSERT_NE(dec, nullptr);
  EXPECT_EQ(api->subscribe_events(dec, JXL_DEC_BASIC_INFO), JXL_DEC_SUCCESS);
  // Before any input the decoder asks for more.
  EXPECT_EQ(api->process_input(dec), JXL_DEC_NEED_MORE_INPUT);
  api->destroy(dec);
}

}  // namespace
}  // namespace rawlib_jxl_library_test
