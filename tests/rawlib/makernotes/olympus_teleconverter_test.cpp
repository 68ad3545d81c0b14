// The teleconverter an Olympus lens name carries after its '+', when the
// extender entry names none: one case a converter, and the converter the
// list names first when the lens name holds two.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rawlib/corvid.h"

namespace makernotes_olympus_teleconverter_test {
namespace {

TEST(OlympusTeleconverter, TheLensNameGivesTheFirstConverterItNames) {
  const struct {
    const char* lens;
    const char* want;
  } cases[] = {
      {"M.300mm F4.0 + MC-20", "MC-20"},  {"M.300mm F4.0 + MC-14", "MC-14"},
      {"ZUIKO 150 + EC-20", "EC-20"},     {"ZUIKO 150 + EC-14", "EC-14"},
      {"M.150-400mm + MC-14 EC-20", "MC-14"},  // two named: the list's order decides
      {"ZUIKO 150 + EC-14 EC-20", "EC-20"},
      {"ZUIKO 150 + MC-20 MC-14", "MC-20"},
      {"ZUIKO 150 EC-20", ""},  // no '+': no converter
  };
  std::vector<uint8_t> empty(8, 0);
  for (const auto& k : cases) {
    Corvid_buffer_datastream stream(empty.data(), empty.size());
    Corvid c(2);
    c.recycle();
    c.internal_data.input = &stream;
    strcpy(c.imgdata.lens.makernotes.lens, k.lens);
    c.parseOlympus_Equipment(0x0303, 2, 1, 0);  // an empty extender model
    EXPECT_STREQ(c.imgdata.lens.makernotes.teleconverter, k.want) << k.lens;
    c.internal_data.input = nullptr;
  }
  // A named extender is read alone: the bytes after it are not the flash's.
  const char named[] = "MC-20\0FL-900R";
  std::vector<uint8_t> bytes(named, named + sizeof named);
  Corvid_buffer_datastream stream(bytes.data(), bytes.size());
  Corvid c(2);
  c.recycle();
  c.internal_data.input = &stream;
  c.parseOlympus_Equipment(0x0303, 2, 6, 0);
  EXPECT_STREQ(c.imgdata.lens.makernotes.teleconverter, "MC-20");
  EXPECT_STREQ(c.imgdata.lens.makernotes.attachment, "");
  c.internal_data.input = nullptr;
}

}  // namespace
}  // namespace makernotes_olympus_teleconverter_test
