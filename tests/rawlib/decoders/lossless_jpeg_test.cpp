#include "rawlib/decoders/lossless_jpeg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace {

using kmo::test::encode_ljpeg;
using kmo::test::LjpegParams;
using kmo::test::LoaderFixture;

std::vector<uint16_t> ramp(size_t n, int bits, int seed = 1) {
  std::vector<uint16_t> v(n);
  unsigned x = 12345u * seed;
  for (size_t i = 0; i < n; i++) {
    x = x * 1103515245u + 12345u;
    v[i] = (uint16_t)(((i * 37) + (x >> 16) % 61) & ((1u << bits) - 1));
  }
  return v;
}

struct Header {
  LoaderFixture fx;
  jhead jh;
  int ok;
  Header(std::vector<uint8_t> bytes, int info_only, unsigned dng_version = 0) {
    fx.corvid().imgdata.identity.dng_version = dng_version;
    fx.file(std::move(bytes));
    fx.attach();
    ok = fx.corvid().ljpeg_start(&jh, info_only);
  }
};

TEST(LjpegStart, HeaderOnlyReportsSizesAndAllocatesNothing) {
  LjpegParams s;
  s.width = 40;
  s.height = 7;
  s.components = 2;
  s.precision = 14;
  s.predictor = 6;
  s.point_transform = 2;
  s.restart_interval = 80;
  Header h(encode_ljpeg(s, ramp(40 * 7 * 2, 14)), 1);
  ASSERT_EQ(h.ok, 1);
  EXPECT_EQ(h.jh.sof_type, 0xC3);
  EXPECT_EQ(h.jh.line_width, 40);
  EXPECT_EQ(h.jh.lines, 7);
  EXPECT_EQ(h.jh.components, 2);
  EXPECT_EQ(h.jh.precision, 14);  // frame precision minus the point transform
  EXPECT_EQ(h.jh.predictor, 6);
  EXPECT_EQ(h.jh.restart_interval, 80);
  EXPECT_EQ(h.jh.tables[0], nullptr);
  EXPECT_EQ(h.jh.rows, nullptr);
  EXPECT_EQ(h.fx.corvid().tracked_allocation_count(), 0);
  EXPECT_EQ(h.fx.corvid().unpacker_data.ff_stuffing, 0);
}

TEST(LjpegStart, FullModeBuildsTablesAndRowBuffer) {
  LjpegParams s;
  s.width = 8;
  s.height = 2;
  s.components = 3;
  s.h = 2;  // 2 x 1 sampling: one extra luma value per group
  s.second_table = true;
  Header h(encode_ljpeg(s, ramp(8 * 2 * 4, 12)), 0);
  ASSERT_EQ(h.ok, 1);
  EXPECT_EQ(h.jh.extra_luma, 1);
  EXPECT_EQ(h.jh.components, 4);
  EXPECT_EQ(h.jh.restart_interval, 2147483647);
  EXPECT_EQ(h.jh.tables[0], h.jh.owned_tables[0]);
  EXPECT_EQ(h.jh.tables[1], h.jh.tables[0]);  // luma
  EXPECT_EQ(h.jh.tables[2], h.jh.owned_tables[1]);
  EXPECT_EQ(h.jh.tables[3], h.jh.owned_tables[1]);
  EXPECT_NE(h.jh.rows, nullptr);
  EXPECT_EQ(h.fx.corvid().unpacker_data.ff_stuffing, 1);
  h.fx.corvid().ljpeg_end(&h.jh);
  EXPECT_EQ(h.fx.corvid().tracked_allocation_count(), 0);
}

TEST(LjpegStart, StartMarkerOnlyChecksTheSecondByte) {
  LjpegParams s;
  s.width = 4;
  s.height = 1;
  std::vector<uint8_t> b = encode_ljpeg(s, ramp(4, 12));
  b[0] = 0x00;
  EXPECT_EQ(Header(b, 1).ok, 1);
  b[1] = 0xD9;
  EXPECT_EQ(Header(b, 1).ok, 0);
}

TEST(LjpegStart, NineByteFrameHeaderSkipsAByteOnlyOutsideDng) {
  LjpegParams s;
  s.width = 4;
  s.height = 1;
  EXPECT_EQ(Header(encode_ljpeg(s, ramp(4, 12)), 0).ok, 1);
  s.dng = true;  // no filler byte written
  EXPECT_EQ(Header(encode_ljpeg(s, ramp(4, 12)), 0, 0x01040000).ok, 1);
  EXPECT_EQ(Header(encode_ljpeg(s, ramp(4, 12)), 0, 0).ok, 0);
}

// Bytes of a header with the given segments after SOI.
std::vector<uint8_t> with_segments(std::vector<std::vector<uint8_t>> segs) {
  std::vector<uint8_t> b = {0xFF, 0xD8};
  for (auto& s : segs) b.insert(b.end(), s.begin(), s.end());
  return b;
}
std::vector<uint8_t> seg(int marker, std::vector<uint8_t> body) {
  body.insert(body.begin(), {0xFF, (uint8_t)marker, (uint8_t)((body.size() + 2) >> 8),
                             (uint8_t)(body.size() + 2)});
  return body;
}
const std::vector<uint8_t> kSof = {12, 0, 2, 0, 4, 2, 1, 0x11, 0, 2, 0x11, 0};
const std::vector<uint8_t> kSos = {2, 1, 0, 2, 0, 1, 0, 0};

TEST(LjpegStart, HeaderFailuresReturnZeroAndReleaseTables) {
  std::vector<uint8_t> dht = {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"no table 0", with_segments({seg(0xC3, kSof), seg(0xDA, kSos)})},
      {"marker below FF01", with_segments({{0x00, 0x10, 0x00, 0x02}})},
      {"truncated segment", with_segments({{0xFF, 0xC4, 0x00, 0x30, 0x00}})},
      {"end before scan", with_segments({seg(0xC4, dht), seg(0xC3, kSof)})},
      {"precision 17", with_segments({seg(0xC4, dht), seg(0xC3, {17, 0, 2, 0, 4, 2, 1, 0x11, 0, 2, 0x11, 0}), seg(0xDA, kSos)})},
      {"point transform above precision", with_segments({seg(0xC4, dht), seg(0xC3, kSof), seg(0xDA, {2, 1, 0, 2, 0, 1, 0, 13})})},
      {"seven components", with_segments({seg(0xC4, dht), seg(0xC3, {12, 0, 2, 0, 4, 7}), seg(0xDA, kSos)})},
      {"zero lines", with_segments({seg(0xC4, dht), seg(0xC3, {12, 0, 0, 0, 4, 2, 1, 0x11, 0, 2, 0x11, 0}), seg(0xDA, kSos)})},
      // Counts promise 200 symbols but the segment ends after 17 bytes.
      {"definition past its segment", with_segments({seg(0xC4, dht), seg(0xC4, {0x01, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0}), seg(0xC3, kSof), seg(0xDA, kSos)})},
  };
  for (auto& c : cases) {
    Header h(c.bytes, 0);
    EXPECT_EQ(h.ok, 0) << c.what;
    EXPECT_EQ(h.fx.corvid().tracked_allocation_count(), 0) << c.what;
  }
  Header good(with_segments({seg(0xC4, dht), seg(0xC3, kSof), seg(0xDA, kSos)}), 0);
  EXPECT_EQ(good.ok, 1);
}

TEST(LjpegStart, TooManySegmentsFail) {
  std::vector<std::vector<uint8_t>> segs(1025, seg(0xFE, {1}));
  segs.push_back(seg(0xC3, kSof));
  segs.push_back(seg(0xDA, kSos));
  EXPECT_EQ(Header(with_segments(segs), 1).ok, 0);
  segs.erase(segs.begin());
  EXPECT_EQ(Header(with_segments(segs), 1).ok, 0);  // the scan header is segment 1025
  segs.erase(segs.begin());
  EXPECT_EQ(Header(with_segments(segs), 1).ok, 1);
}

}  // namespace
