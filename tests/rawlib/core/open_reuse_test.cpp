// One object opening many files in turn, as the viewer's decoder does while
// a folder is paged: whatever an earlier file left (its containers' tables,
// names, levels, previews, directories) must not reach the next one. Each
// file's state after opening it on a used object is held against a fresh
// object's, and against the fresh object's after it failed on a damaged
// file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/rawlib/cr3_builder.h"
#include "tests/support/rawlib/state_digest.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/x3f_writer.h"

namespace rawlib_open_reuse_test {
namespace {

using Bytes = std::vector<uint8_t>;

struct Input {
  std::string name;
  Bytes bytes;
};

// A CR3 camera file; without its raw header, its video track has samples
// but nothing says they are raw.
Bytes cr3File(bool raw_header = true) {
  using namespace kmo::test::cr3;
  CrxHeader h;
  h.cfa = 1;
  TrackTables t;
  t.chunk_offsets = {4096};
  t.sizes = {1000};
  kmo::test::TiffBuilder cmt1;
  cmt1.addIfd().addText(0x010F, "Canon").addText(0x0110, "Canon EOS R6");
  const Bytes uuid = cat({Bytes{0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0, 0x81, 0x11, 0xf4, 0xce, 0x46,
                                0x2b, 0x6a, 0x48},
                          box("CMT1", cmt1.build())});
  const Bytes moov = cat({box("uuid", uuid), track("vide", stsd("CRAW", raw_header ? box("CMP1", cmp1Payload(h)) : Bytes{}), t),
                          track("vide", stsd("CRAW", box("JPEG", {})), t)});
  return cat({ftyp(), box("moov", moov), box("mdat", Bytes(8192, 0))});
}

Bytes text(const std::string& s, size_t size) {
  Bytes b(size, 0);
  memcpy(b.data(), s.data(), s.size());
  return b;
}

std::vector<Input> inputs() {
  std::vector<Input> in;
  in.push_back({"cr3", cr3File()});
  in.push_back({"dng", kmo::test::colourBarDng({})});
  kmo::test::ColourBarLayout mosaic;
  mosaic.mosaic = true;
  mosaic.model = "Mosaic Bars";
  mosaic.whiteLevel = 4095;
  in.push_back({"mosaic dng", kmo::test::colourBarDng(mosaic)});
  in.push_back({"headerless 8-bit", Bytes(786432, 0)});
  in.push_back({"headerless RD175", Bytes(1138688, 0)});
  in.push_back({"rollei", text("DSC-Image\nX  =64\nY  =48\nTX =8\nTY =6\nHDR=512\nBLKOFS=31\nORI=2\n"
                               "CUTRECT=4 6 50 40\nEOHD\n",
                               512 + 8 * 6 * 2 + 64 * 48 * 2)});
  const std::vector<Bytes> x3f = kmo::test::x3f_seed_files();
  for (size_t i = 0; i < x3f.size() && i < 2; i++) in.push_back({"x3f " + std::to_string(i), x3f[i]});
  in.push_back({"cr3 without a raw header", cr3File(false)});
  // A damaged file: a CR3 cut inside its boxes.
  Bytes cut = cr3File();
  cut.resize(300);
  in.push_back({"cut cr3", cut});
  return in;
}

struct Opened {
  int result;
  uint64_t state;
};

Opened openOn(Corvid& c, const Bytes& b) {
  Opened o;
  o.result = c.open_buffer(b.data(), b.size());
  kmo::test::OutcomeDigest d;
  kmo::test::digestCorvidState(d, c);
  kmo::test::digestCorvidInternals(d, c);
  o.state = d.h;
  return o;
}

TEST(OpenReuse, EachFileOpensOnAUsedObjectAsOnAFreshOne) {
  const std::vector<Input> in = inputs();
  std::vector<Opened> fresh;
  for (const Input& i : in) {
    ASSERT_FALSE(i.bytes.empty()) << i.name;
    auto c = std::make_unique<Corvid>(2);
    fresh.push_back(openOn(*c, i.bytes));
  }
  // The files open as themselves: most of them; the damaged one and the
  // CR3 without a raw header fail.
  int opened = 0;
  for (size_t i = 0; i < in.size(); i++) opened += fresh[i].result == CORVID_SUCCESS;
  EXPECT_GE(opened, (int)in.size() - 3);
  EXPECT_NE(fresh[in.size() - 2].result, CORVID_SUCCESS);
  EXPECT_NE(fresh.back().result, CORVID_SUCCESS);

  for (size_t before = 0; before < in.size(); before++)
    for (size_t now = 0; now < in.size(); now++) {
      if (before == now) continue;
      SCOPED_TRACE(in[before].name + " then " + in[now].name);
      auto c = std::make_unique<Corvid>(2);
      openOn(*c, in[before].bytes);
      const Opened again = openOn(*c, in[now].bytes);
      EXPECT_EQ(again.result, fresh[now].result);
      EXPECT_EQ(again.state, fresh[now].state);
    }
}

}  // namespace
}  // namespace rawlib_open_reuse_test
