// The CR3 H.265 preview: atom scan, decoder configuration, size limit,
// decode through the engine and the BT.2020 conversion to 8-bit pixels.
#include "decode/canon_heif_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "decode/kmo_de265_request.h"
#include "decode/kmo_h265_engine.h"
#include "tests/support/decode/heif_writer.h"

namespace {

using namespace kmo::test;

// The starting result of -1 matches none of the results the tests expect, so it cannot be mistaken
// for an outcome.
struct Preview {
  int result = -1;
  heif_decoder_rgbimage image;
};

// The cancel argument is the initial value of the run flag: 1 lets the decode go on, 0 stands for
// a request to stop made before it starts.
Preview decode(const Bytes& buffer, bool rgba = true, int limit = -1, int cancel = 1) {
  Preview p;
  std::atomic<int> run{cancel};
  p.result = canon_heif_decoder().parse_heif_preview(K265_PRIO_DISPLAY, run, buffer.data(), qint64(buffer.size()),
                                                     limit, 8, rgba, p.image);
  return p;
}

class CanonHeifPreview : public ::testing::Test {
 protected:
  // The engine is not handed to decode(); the fixture keeps it alive for the length of each
  // preview test. The atom and conversion tests below do without it.
  KMO_H265_Engine engine{2, 1, 1, 1, 1};
};

TEST_F(CanonHeifPreview, ATenBitPreviewDecodesWithItsRowsDroppedInEitherAtomOrder) {
  // The size atom sets the decode time limit (here 45 megapixels: 36.8 s,
  // ample for a slow sanitizer build); the picture keeps its own size.
  const Bytes buffer = cr3PreviewBuffer("preview10_1620x1080", 8000, 6000);
  const Preview rgba = decode(buffer, true, 100);
  ASSERT_EQ(rgba.result, canon_heif_decoder::DECODED);
  EXPECT_EQ(rgba.image.format, 68);
  EXPECT_EQ(rgba.image.width, 1620);
  EXPECT_EQ(rgba.image.height, 1072);
  // The buffer keeps room for 1080 rows, 1620 x 1080 x 4 = 6,998,400 bytes, although the height
  // says 1072. Its size must not be worked out from the reported height.
  EXPECT_EQ(rgba.image.pixels.size(), 1620 * 1080 * 4);
  EXPECT_EQ(uchar(rgba.image.pixels[3]), 255);

  const Preview swapped = decode(cr3PreviewBuffer("preview10_1620x1080", 8000, 6000, true), true, 100);
  ASSERT_EQ(swapped.result, canon_heif_decoder::DECODED);
  EXPECT_EQ(swapped.image.pixels, rgba.image.pixels);

  const Preview rgb = decode(buffer, false, 100);
  ASSERT_EQ(rgb.result, canon_heif_decoder::DECODED);
  EXPECT_EQ(rgb.image.format, 67);
  EXPECT_EQ(rgb.image.pixels.size(), 1620 * 1080 * 3);
  // Pixel i starts at byte 3i in one picture and 4i in the other, and its three colour bytes must
  // agree. The step of 997 samples about 1,755 of the 1,749,600 pixels.
  for (int i = 0; i < 1620 * 1080; i += 997)
    ASSERT_EQ(rgb.image.pixels.mid(3 * i, 3), rgba.image.pixels.mid(4 * i, 3)) << i;
}

TEST_F(CanonHeifPreview, PreviewsItDoesNotTakeEndWithoutPixels) {
  Bytes noConfig = cr3PreviewBuffer("preview10_1620x1080", 1620, 1080);
  std::memcpy(noConfig.data() + 20 + 4, "hvcX", 4);  // after the 20-byte CISZ atom
  Bytes brokenConfig = cr3PreviewBuffer("preview10_1620x1080", 1620, 1080);
  // Skips the 20-byte first atom and the 8-byte atom header, then 22 bytes of the record, to reach
  // the array count at byte 50.
  brokenConfig[20 + 8 + 22] = 9;  // more arrays than the record holds
  struct Case {
    const char* what;
    Bytes buffer;
    int limit, cancel, result;
  };
  // The second case has 2048 x 1536 = 3,145,728 pixels against a limit of 2 and ends with result
  // 1. The other refusals, the cancel among them, share result 2.
  const Case cases[] = {
      {"an 8-bit preview", cr3PreviewBuffer("tile8_0", 64, 64), -1, 1, 2},
      {"over the limit", cr3PreviewBuffer("preview10_1620x1080", 2048, 1536), 2, 1, 1},
      {"no configuration", noConfig, -1, 1, 2},
      {"a cut configuration", brokenConfig, -1, 1, 2},
      {"cancelled", cr3PreviewBuffer("preview10_1620x1080", 1620, 1080), -1, 0, 2},
      {"nothing", Bytes(), -1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Preview p = decode(c.buffer, true, c.limit, c.cancel);
    EXPECT_EQ(p.result, c.result);
    // Pixels must be present exactly when the result is 3, so a refused preview may not leave a
    // partly filled image behind.
    EXPECT_EQ(p.result == 3, !p.image.pixels.isEmpty());
  }
}

TEST(CanonHeifAtoms, TheScanStopsAtAtomsTooSmallOrTooLong) {
  const Bytes head = box("CISZ", Bytes(12, 1));
  // An atom's size counts its own 8-byte header, so 0 to 7 are impossible. Stepping on by a size
  // of 0 would keep the scan at the same place, hence the time check.
  for (uint8_t size = 0; size < 8; ++size) {
    Bytes buffer = head;
    const Bytes stuck = {0, 0, 0, size, 'I', 'M', 'G', 'D', 0, 0, 0, 0};
    buffer.insert(buffer.end(), stuck.begin(), stuck.end());
    const auto start = std::chrono::steady_clock::now();
    const QList<image_atom_t> atoms = canon_heif_decoder::getAtoms(buffer.data(), qint64(buffer.size()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_EQ(atoms.size(), 1) << int(size);
    EXPECT_EQ(canon_heif_decoder::find_atom(atoms, "CISZ"), 0);
    EXPECT_EQ(canon_heif_decoder::find_atom(atoms, "IMGD"), -1);
  }
  Bytes longer = head;
  const Bytes past = box("hvcC", Bytes(30, 0));
  // The last byte is left out, so the second atom announces 38 bytes where 37 remain. The scan
  // drops it and keeps the first.
  longer.insert(longer.end(), past.begin(), past.end() - 1);
  EXPECT_EQ(canon_heif_decoder::getAtoms(longer.data(), qint64(longer.size())).size(), 1);
  EXPECT_TRUE(canon_heif_decoder::getAtoms(head.data(), 7).isEmpty());
  quint32 w = 9, h = 9;
  // The payload needs 12 bytes and gets 11. Both outputs start at 9 to show that a short payload
  // writes zeros and does not leave the caller's values.
  canon_heif_decoder::readCISZ(head.data() + 8, 11, w, h);
  EXPECT_EQ(w + h, 0u);
}

TEST(CanonHeifAtoms, TheConfigurationRecordGivesItsParameterSets) {
  // Builds a configuration record: 22 zero bytes, the array count, then one array per parameter
  // set with a type byte, a 16-bit count of 1 and a 16-bit big-endian length. The cut argument
  // takes bytes off the end.
  auto record = [](std::vector<std::vector<uint8_t>> nals, int cut = 0) {
    Bytes r(22, 0);
    r.push_back(uint8_t(nals.size()));
    for (const auto& nal : nals) {
      r.insert(r.end(), {0x20, 0, 1, uint8_t(nal.size() >> 8), uint8_t(nal.size())});
      r.insert(r.end(), nal.begin(), nal.end());
    }
    r.resize(r.size() - size_t(cut));
    return r;
  };
  const Bytes two = record({{0x40, 1, 2}, {0x42, 3}});
  // Each set comes out behind a 4-byte big-endian length: 4 + 3 bytes and 4 + 2 bytes make 13. The
  // explicit length is needed because the literal contains zero bytes.
  EXPECT_EQ(canon_heif_decoder::readhvcC(two.data(), quint32(two.size())),
            QByteArray("\0\0\0\3\x40\1\2\0\0\0\2\x42\3", 13));
  const Bytes empty = record({{}, {0x44, 5}});  // a length of 0 is skipped
  EXPECT_EQ(canon_heif_decoder::readhvcC(empty.data(), quint32(empty.size())), QByteArray("\0\0\0\2\x44\5", 6));
  const Bytes cut = record({{0x40, 1, 2}}, 1);
  EXPECT_TRUE(canon_heif_decoder::readhvcC(cut.data(), quint32(cut.size())).isEmpty());
  const Bytes none = record({});
  EXPECT_TRUE(canon_heif_decoder::readhvcC(none.data(), quint32(none.size())).isEmpty());
  // 23 bytes end right after the array count, which still promises two sets, so nothing is
  // returned.
  EXPECT_TRUE(canon_heif_decoder::readhvcC(two.data(), 23).isEmpty());
}

TEST(CanonHeifConversion, TenBitSamplesConvertWithBt2020Coefficients) {
  kmo_h265_picture p;
  p.chromaFormat = 1;
  const uint16_t values[3] = {600, 612, 412};  // Cb' 100, Cr' -100
  for (int c = 0; c < 3; ++c) {
    // Chroma format 1 is 4:2:0: the chroma planes have half the luma width and height, here 2 x 1
    // against 4 x 2.
    p.width[c] = c ? 2 : 4;
    p.height[c] = c ? 1 : 2;
    p.bits[c] = 10;
    // The stride counts bytes, two for each 10-bit sample, so a luma row takes 8.
    p.stride[c] = 2 * p.width[c];
    p.plane[c].resize(size_t(p.stride[c]) * size_t(p.height[c]));
    for (size_t i = 0; i < p.plane[c].size(); i += 2) std::memcpy(&p.plane[c][i], &values[c], 2);
  }
  std::atomic<int> run{1};
  heif_decoder_rgbimage image;
  ASSERT_TRUE(canon_heif_decoder::convert(p, run, false, image));
  // R = 600 - 147.46, G = 600 - 16.455 + 57.135, B = 600 + 188.14; then / 4.
  EXPECT_EQ(uchar(image.pixels[0]), 452 >> 2);
  // Green comes to 640.68, is cut to 640 and shifted to 160; red and blue give 113 and 197. Luma
  // enters at its full 600, with no black offset taken off.
  EXPECT_EQ(uchar(image.pixels[1]), 640 >> 2);
  EXPECT_EQ(uchar(image.pixels[2]), 788 >> 2);
  // Planes of unequal depth are refused. The depth is put back before the chroma format changes,
  // so the second refusal has a single cause.
  p.bits[2] = 8;
  EXPECT_FALSE(canon_heif_decoder::convert(p, run, false, image));
  p.bits[2] = 10;
  p.chromaFormat = 0;
  EXPECT_FALSE(canon_heif_decoder::convert(p, run, false, image));
}

}  // namespace
