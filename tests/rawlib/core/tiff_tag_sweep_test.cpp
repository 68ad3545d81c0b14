// Every tag number the TIFF directory parser knows (baseline, EXIF, DNG and
// the makers' private ones), in the value forms files carry (a short, a
// long, lists of shorts, byte blocks, a text, rationals), in the first
// directory of a plain file, of a DNG and of a Nikon file whose camera ID
// the temperature depends on, and in an EXIF directory: what each leaves
// (the whole parsed state, after the raw and thumbnail choice) is digested
// against tiff_tag_sweep_snapshots.txt. A tag that leaves the file as it was
// without it is among its context's quiet tags (one line a context); every
// other tag has a line of its own.
//
// After an intended change, KMO_WRITE_TIFF_TAG_SWEEP=<file> writes the new
// reference; the differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "tests/support/rawlib/state_digest.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/tiff_parse.h"

namespace rawlib_tiff_tag_sweep_test {
namespace {

using kmo::test::ParsedTiff;
using kmo::test::TiffBuilder;
using Ifd = TiffBuilder::Ifd;

// The tag numbers of the parser's tables.
const uint16_t kTags[] = {
    0x0001, 0x000B, 0x001C, 0x001D, 0x001E, 0x00FE, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x010E, 0x010F,
    0x0110, 0x0111, 0x0112, 0x0115, 0x0116, 0x0117, 0x0123, 0x0131, 0x0132, 0x013B, 0x013D, 0x0142, 0x0143,
    0x0144, 0x0145, 0x014A, 0x0152, 0x0153, 0x0190, 0x0201, 0x0202, 0x02BC, 0x7000, 0x7010, 0x7200, 0x7201,
    0x7221, 0x7250, 0x7303, 0x7310, 0x7313, 0x74C7, 0x74C8, 0x827D, 0x828D, 0x828E, 0x8290, 0x829A, 0x829D,
    0x85FF, 0x8602, 0x8603, 0x8606, 0x8769, 0x8773, 0x8825, 0x8827, 0x8831, 0x8832, 0x9003, 0x9004, 0x9102,
    0x9201, 0x9202, 0x9205, 0x9209, 0x920A, 0x9211, 0x9215, 0x9218, 0x927C, 0x9400, 0x9401, 0x9402, 0x9403,
    0x9404, 0x9405, 0xA001, 0xA002, 0xA003, 0xA005, 0xA010, 0xA302, 0xA405, 0xA420, 0xA431, 0xA432, 0xA433,
    0xA434, 0xA435, 0xB4C2, 0xB4C3, 0xB4C7, 0xC516, 0xC517, 0xC51A, 0xC51B, 0xC612, 0xC614, 0xC615, 0xC616,
    0xC617, 0xC618, 0xC619, 0xC61A, 0xC61B, 0xC61C, 0xC61D, 0xC61E, 0xC61F, 0xC620, 0xC621, 0xC622, 0xC623,
    0xC624, 0xC627, 0xC628, 0xC629, 0xC62A, 0xC62E, 0xC62F, 0xC630, 0xC634, 0xC640, 0xC65A, 0xC65B, 0xC65D,
    0xC68B, 0xC68D, 0xC68E, 0xC68F, 0xC714, 0xC715, 0xC71A, 0xC740, 0xC741, 0xC74E, 0xC7B5, 0xF000, 0xF001,
    0xF002, 0xF003, 0xF006, 0xF007, 0xF008, 0xF00A, 0xF00C, 0xF00D, 0xF00E, 0xFD04, 0xFD09, 0xFE00, 0xFE02};

struct Form {
  const char* name;
  std::function<void(Ifd&, uint16_t)> add;
};

const std::vector<Form>& forms() {
  using T = TiffBuilder;
  static const std::vector<Form> all = {
      {"short", [](Ifd& d, uint16_t t) { d.add(t, T::SHORT, {6}); }},
      {"long", [](Ifd& d, uint16_t t) { d.add(t, T::LONG, {70000}); }},
      {"shorts", [](Ifd& d, uint16_t t) { d.add(t, T::SHORT, {3, 500, 600, 4, 700, 800, 9, 1000}); }},
      {"bytes 4", [](Ifd& d, uint16_t t) { d.addBytes(t, T::BYTE, {2, 2, 1, 0}); }},
      {"bytes 36", [](Ifd& d, uint16_t t) { d.addBytes(t, T::UNDEFINED, kmo::test::sweepBlock(36)); }},
      {"bytes 600", [](Ifd& d, uint16_t t) { d.addBytes(t, T::UNDEFINED, kmo::test::sweepBlock(600)); }},
      {"text", [](Ifd& d, uint16_t t) { d.addText(t, "Kelmora 24-70mm F2.8"); }},
      {"dashes", [](Ifd& d, uint16_t t) { d.addText(t, "----"); }},
      {"rational", [](Ifd& d, uint16_t t) { d.add(t, T::RATIONAL, {1, 250}); }},
      {"rationals", [](Ifd& d, uint16_t t) { d.add(t, T::RATIONAL, {24, 1, 70, 1, 28, 10, 28, 10}); }},
      {"srationals", [](Ifd& d, uint16_t t) {
         d.add(t, T::SRATIONAL, {9, 10, -3, 10, -1, 10, -4, 10, 12, 10, 2, 10, -1, 10, 2, 10, 6, 10, 1, 1, 2, 1, 3, 1});
       }},
  };
  return all;
}

struct Context {
  const char* name;
  const char* make;
  bool dng, exif;
  std::function<void(Corvid&)> setup;
};

const std::vector<Context>& contexts() {
  static const std::vector<Context> all = {
      {"plain", "Kelmora", false, false, {}},
      {"dng", "Kelmora", true, false, {}},
      {"nikon", "NIKON CORPORATION", false, false,
       [](Corvid& c) {
         c.imgdata.makernotes.unique_camera_id = 0x4434353933ULL;
         c.imgdata.makernotes.common.sensor_temperature = 30.f;
       }},
      {"exif", "Kelmora", false, true, {}},
  };
  return all;
}

// The file of a context: a raw directory of 64 x 48 12-bit CFA data and the
// swept entry (`form` null: none).
std::vector<uint8_t> fileOf(const Context& k, uint16_t tag, const Form* form) {
  TiffBuilder tb;
  Ifd& d = tb.addIfd();
  d.addText(271, k.make);
  if (k.dng) d.addBytes(0xC612, TiffBuilder::BYTE, {1, 4, 0, 0});
  d.setImage(64, 48, 12, 1, 32803, std::vector<uint8_t>(64 * 48 * 12 / 8, 0x11));
  if (k.exif) {
    Ifd exif;
    exif.add(0x829A, TiffBuilder::RATIONAL, {1, 60});
    if (form) form->add(exif, tag);
    d.addChildren(0x8769, {exif});
  } else if (form) {
    form->add(d, tag);
  }
  return tb.build();
}

std::string outcomeOf(const Context& k, const std::vector<uint8_t>& file) {
  ParsedTiff p(file, k.setup, true);
  kmo::test::OutcomeDigest d;
  d.of(p.result), d.of(p.error);
  kmo::test::digestCorvidState(d, *p.c);
  kmo::test::digestCorvidInternals(d, *p.c);
  d.of(p.c->loader_id());
  return d.hex();
}

// One context a share, so that the shares run side by side.
std::map<std::string, std::string> sweep(const Context& k) {
  std::map<std::string, std::string> out;
  {
    const std::string quiet_outcome = outcomeOf(k, fileOf(k, 0, nullptr));
    kmo::test::OutcomeDigest quiet;
    size_t acting = 0;
    for (uint16_t tag : kTags) {
      kmo::test::OutcomeDigest all;
      bool acts = false;
      for (const Form& f : forms()) {
        const std::string o = outcomeOf(k, fileOf(k, tag, &f));
        acts = acts || o != quiet_outcome;
        all.text(f.name, 16), all.text(o.c_str(), 16);
      }
      char key[64];
      snprintf(key, sizeof key, "%s %04X", k.name, tag);
      if (acts) {
        out[key] = all.hex();
        ++acting;
      } else {
        quiet.of(tag);
      }
    }
    out[std::string(k.name) + " quiet"] = quiet.hex();
    // Beside the reference: the parser's tags act in every context.
    EXPECT_GT(acting, 20u) << k.name;
  }
  return out;
}

class TiffTagSweep : public ::testing::TestWithParam<size_t> {};

TEST_P(TiffTagSweep, EveryKnownTagInEveryFormReadsAsTheReferenceSays) {
  const Context& k = contexts()[GetParam()];
  const std::map<std::string, std::string> now = sweep(k);
  if (kmo::test::writeShareIfAsked("KMO_WRITE_TIFF_TAG_SWEEP", now, GetParam())) GTEST_SKIP() << "reference written";
  kmo::test::compareOutcomeShare(now, std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/tiff_tag_sweep_snapshots.txt",
                                 {std::string(k.name) + " "});
}

INSTANTIATE_TEST_SUITE_P(Contexts, TiffTagSweep, ::testing::Range<size_t>(0, 4));

}  // namespace
}  // namespace rawlib_tiff_tag_sweep_test
