// Small containers and sniffers: CINE, QuickTime, JPEG, SMaL, RIFF,
// Rollei, Sinar, Kyocera and Raspberry Pi headers, their limits, and the
// Kyocera sample against reference values read with a metadata tool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "rawlib/core/errors.h"
#include "rawlib/corvid.h"
#include "tests/support/rawlib/identify_fixture.h"
#include "tests/support/samples.h"
#include "tests/support/time_zone.h"

namespace {

using Bytes = std::vector<uint8_t>;
using kmo::test::Identified;

void le16(Bytes& b, size_t at, unsigned v) {
  if (b.size() < at + 2) b.resize(at + 2, 0);
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void le32(Bytes& b, size_t at, uint32_t v) {
  le16(b, at, v & 0xFFFF);
  le16(b, at + 2, v >> 16);
}
void be32(Bytes& b, uint32_t v) {
  for (int k = 3; k >= 0; k--) b.push_back(uint8_t(v >> (8 * k)));
}
void text(Bytes& b, size_t at, const std::string& t) {
  if (b.size() < at + t.size()) b.resize(at + t.size(), 0);
  memcpy(b.data() + at, t.data(), t.size());
}
void append(Bytes& b, const std::string& t) { b.insert(b.end(), t.begin(), t.end()); }

// Runs one parser over bytes in memory.
struct Direct {
  Bytes bytes;
  Corvid_buffer_datastream stream;
  Corvid c{2};
  int error = 0;
  explicit Direct(Bytes b) : bytes(std::move(b)), stream(bytes.data(), bytes.size()) {
    c.recycle();
    c.internal_data.input = &stream;
  }
  ~Direct() { c.internal_data.input = nullptr; }
  template <class F>
  void run(F f) {
    try {
      f(c);
    } catch (Corvid_exceptions kind) {
      error = kind;
    }
  }
};

class Utc : public ::testing::Test {
 protected:
  const kmo::test::FixedTimeZone utc;
};

TEST_F(Utc, CineHeader) {
  Bytes f(2048, 0);
  text(f, 0, "CI");
  le16(f, 4, 2);
  le32(f, 20, 3);      // images
  le32(f, 24, 100);    // header offset
  le32(f, 28, 200);    // setup offset
  le32(f, 32, 1500);   // image offsets
  le32(f, 36, 1000);
  le32(f, 40, 1234567890);
  le32(f, 104, 1280);
  le32(f, 108, 720);
  le16(f, 114, 16);
  le32(f, 992, 4711);  // model number
  le32(f, 1008, 4);    // CFA
  le32(f, 1084, 90);   // rotation
  le32(f, 1088, 0x3F800000);
  le32(f, 1092, 0x40000000);
  le32(f, 1096, 12);
  le32(f, 1768, 5000000);  // shutter in ns
  le32(f, 1500 + 8, 4000);  // offset of image 1
  Identified id(f, [](Corvid& c) { c.imgdata.options.shot_select = 1; });
  const Corvid& c = *id;
  EXPECT_STREQ(c.imgdata.identity.make, "CINE");
  EXPECT_STREQ(c.imgdata.identity.model, "4711");
  EXPECT_EQ(c.imgdata.identity.raw_count, 3u);
  EXPECT_EQ(c.imgdata.exposure.timestamp, 1234567890);
  EXPECT_EQ(c.imgdata.sizes.raw_width, 1280);
  EXPECT_EQ(c.imgdata.color.maximum, 4095u);
  EXPECT_FLOAT_EQ(c.imgdata.exposure.shutter, 0.005f);
  EXPECT_FLOAT_EQ(c.imgdata.color.camera_multipliers[2], 2.f);
  EXPECT_EQ(c.unpacker_data.data_offset, 4008);

  le32(f, 1008, 7);  // unknown CFA: no raw image
  Direct d(f);
  d.run([](Corvid& c) { c.parse_cine(); });
  EXPECT_EQ(d.c.imgdata.identity.raw_count, 0u);
}

Bytes atom(const std::string& type, const Bytes& payload) {
  Bytes b;
  be32(b, uint32_t(8 + payload.size()));
  append(b, type);
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

TEST(SmallContainers, QuickTimeNestingIsBoundedAndJpegIsSniffed) {
  // 100000 "moov" atoms nested inside each other.
  const int depth = 100000;
  Bytes f;
  for (int i = 0; i < depth; i++) {
    be32(f, uint32_t(8 * (depth - i)));
    append(f, "moov");
  }
  Direct d(f);
  d.run([&](Corvid& c) { c.parse_qt((long long)f.size()); });
  EXPECT_EQ(d.error, 0);

  // A CNDA atom holding a JPEG whose frame header names the size.
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0x01, 0xE0, 0x02, 0x80};
  jpeg.resize(jpeg.size() + 10, 0);
  jpeg.push_back(0xFF);
  jpeg.push_back(0xDA);
  Direct q(atom("moov", atom("CNTH", atom("CNDA", jpeg))));
  q.run([&](Corvid& c) { c.parse_qt((long long)q.bytes.size()); });
  EXPECT_EQ(q.c.imgdata.sizes.raw_height, 480);
  EXPECT_EQ(q.c.imgdata.sizes.raw_width, 640);

  // A JPEG segment holding a CIFF heap (after its "HEAP" header of 26
  // bytes) is read as one: here the heap's record of make and model. A
  // heap that would start past the file is not.
  for (const bool inside : {true, false}) {
    SCOPED_TRACE(inside ? "heap inside" : "heap past the file");
    Bytes heap(64, 0);
    const std::string names = std::string("Canon") + '\0' + "Canon EOS D30";
    std::copy(names.begin(), names.end(), heap.begin());
    heap.push_back(0), heap.push_back(1);  // one record
    heap.push_back(0x08), heap.push_back(0x0A);
    be32(heap, 64);
    be32(heap, 0);
    be32(heap, 64);  // the record table's offset
    Bytes segment = {'M', 'M'};
    be32(segment, inside ? 26 : 0x7FFFFF00);
    append(segment, "HEAPCCDR");
    segment.resize(26, 0);
    segment.insert(segment.end(), heap.begin(), heap.end());
    Bytes ciff = {0xFF, 0xD8, 0xFF, 0xE0, uint8_t((segment.size() + 2) >> 8), uint8_t(segment.size() + 2)};
    ciff.insert(ciff.end(), segment.begin(), segment.end());
    ciff.push_back(0xFF), ciff.push_back(0xDA);
    Direct h(ciff);
    h.run([](Corvid& c) { c.parse_jpeg(0); });
    EXPECT_EQ(h.error, 0);
    EXPECT_STREQ(h.c.imgdata.identity.make, inside ? "Canon" : "");
    EXPECT_STREQ(h.c.imgdata.identity.model, inside ? "Canon EOS D30" : "");
  }

  Direct odd(Bytes{0xFF, 0xD8, 0x00, 0x00});
  EXPECT_EQ(odd.c.parse_jpeg(0), 1);
  Direct none(Bytes{0xFF, 0xD9, 0xFF, 0xC0});
  EXPECT_EQ(none.c.parse_jpeg(0), 0);
}

TEST(SmallContainers, SmalHeaderMustNameTheFileSize) {
  for (bool match : {true, false}) {
    Bytes f(4096, 0);
    f[2] = 9;
    le32(f, 3, match ? 4096 : 4095);
    le32(f, 7, 512);
    le16(f, 11, 480);
    le16(f, 13, 640);
    Direct d(f);
    d.c.parse_smal(0, 4096);
    if (match) {
      EXPECT_STREQ(d.c.imgdata.identity.make, "SMaL");
      EXPECT_STREQ(d.c.imgdata.identity.model, "v9 640x480");
      EXPECT_EQ(d.c.unpacker_data.data_offset, 512);
      EXPECT_EQ(d.c.load_raw, &Corvid::smal_v9_load_raw);
    } else {
      EXPECT_STREQ(d.c.imgdata.identity.make, "");
    }
  }
}

Bytes chunk(const std::string& tag, const Bytes& payload) {
  Bytes b;
  append(b, tag);
  const uint32_t n = uint32_t(payload.size());
  for (int k = 0; k < 4; k++) b.push_back(uint8_t(n >> (8 * k)));
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

Bytes list(const std::vector<Bytes>& children) {
  Bytes p = {'A', 'V', 'I', ' '};
  for (const Bytes& c : children) p.insert(p.end(), c.begin(), c.end());
  return chunk("LIST", p);
}

TEST_F(Utc, RiffDatesDepthAndChunkLimits) {
  Bytes date;
  append(date, "SAT Jul 16 18:14:30 2005");
  Direct idit(chunk("RIFF", [&] {
    Bytes p = {'A', 'V', 'I', ' '};
    Bytes c = chunk("IDIT", date);
    p.insert(p.end(), c.begin(), c.end());
    return p;
  }()));
  idit.run([](Corvid& c) { c.parse_riff(100); });
  EXPECT_EQ(idit.c.imgdata.exposure.timestamp, 1121537670);

  Bytes longDate = date;
  longDate.resize(64, ' ');
  Direct skipped(chunk("RIFF", [&] {
    Bytes p = {'A', 'V', 'I', ' '};
    Bytes c = chunk("IDIT", longDate);
    p.insert(p.end(), c.begin(), c.end());
    return p;
  }()));
  skipped.run([](Corvid& c) { c.parse_riff(100); });
  EXPECT_EQ(skipped.c.imgdata.exposure.timestamp, 0);

  // A date inside 99 lists is read at the hundredth level; one list more
  // is refused with its reason (as is 101).
  for (int lists : {99, 100, 101}) {
    SCOPED_TRACE(lists);
    Bytes deep = chunk("IDIT", date);
    for (int i = 0; i < lists; i++) deep = list({deep});
    Direct nested(deep);
    corvid_clear_failure();
    nested.run([](Corvid& c) { c.parse_riff(100); });
    if (lists < 100) {
      EXPECT_EQ(nested.error, 0);
      EXPECT_EQ(nested.c.imgdata.exposure.timestamp, 1121537670);
      continue;
    }
    EXPECT_EQ(nested.error, CORVID_EXC_END_OF_DATA);
    EXPECT_STREQ(corvid_noted_failure().text, "RIFF: chunks nested too deep");
  }

  // A Nikon "nctg" chunk: records of a number and a size; record 19 or 20
  // of 20 bytes holds the date, the others are passed over.
  // The timestamp read from records that end with a 20-byte date record
  // and a last record of 4 bytes.
  const auto nctgDate = [](Bytes records) {
    append(records, "2005:07:16 18:14:30");
    records.push_back(0);
    records.insert(records.end(), {2, 0, 4, 0, 0, 0, 0, 0});
    Direct nctg(chunk("nctg", records));
    nctg.run([](Corvid& c) { c.parse_riff(100); });
    EXPECT_EQ(nctg.error, 0);
    return nctg.c.imgdata.exposure.timestamp;
  };
  for (unsigned number : {18u, 19u, 20u, 21u}) {
    SCOPED_TRACE(number);
    Bytes records = {1, 0, 4, 0, 'x', 'x', 'x', 'x'};  // record 1 of 4 bytes
    records.push_back(uint8_t(number)), records.push_back(0), records.push_back(20), records.push_back(0);
    EXPECT_EQ(nctgDate(records), number == 19 || number == 20 ? 1121537670 : 0);
  }
  // A record passed over is skipped whole, whatever its size: the date
  // after one of five bytes is found.
  EXPECT_EQ(nctgDate({1, 0, 5, 0, 20, 0, 20, 0, 'x', 20, 0, 20, 0}), 1121537670);

  // A list's walk stops after 1000 chunks: a date as the thousandth is
  // read, one after 1000 (or 1200) small chunks is not.
  for (int junk : {999, 1000, 1200}) {
    SCOPED_TRACE(junk);
    std::vector<Bytes> many((size_t)junk, chunk("JUNK", {}));
    many.push_back(chunk("IDIT", date));
    Direct wide(list(many));
    wide.run([](Corvid& c) { c.parse_riff(100); });
    EXPECT_EQ(wide.error, 0);
    EXPECT_EQ(wide.c.imgdata.exposure.timestamp, junk < 1000 ? 1121537670 : 0);
  }
}

TEST_F(Utc, RolleiTextHeaderStopsAtTheEndOfTheStream) {
  Bytes f;
  append(f, "DSC-Image\nDAT=16.07.2005\nTIM=18:14:30\nX  =1316\nY  =1030\nTX =80\nTY =60\n"
            "HDR=512\nAPT=5.6\nSPE=0.01\nFOCLEN=80\nBLKOFS=31\nORI=2\nCUTRECT=4 6 1300 1020\n");
  Identified id(f);  // no "EOHD" line: the header ends with the file
  const Corvid& c = *id;
  EXPECT_STREQ(c.imgdata.identity.make, "Rollei");
  EXPECT_STREQ(c.imgdata.identity.model, "d530flex");
  EXPECT_EQ(c.imgdata.exposure.timestamp, 1121537670);
  EXPECT_EQ(c.unpacker_data.data_offset, 512 + 80 * 60 * 2);
  EXPECT_EQ(c.imgdata.color.black, 32u);
  EXPECT_FLOAT_EQ(c.imgdata.exposure.aperture, 5.6f);
  EXPECT_EQ(c.imgdata.sizes.raw_inset_crops[0].width, 1300);
  // Each key lands in its own field, whatever the lines around it.
  Direct all(f);
  all.run([](Corvid& c) { c.parse_rollei(); });
  const corvid_image_sizes_t& S = all.c.imgdata.sizes;
  const unpacker_data_t& U = all.c.unpacker_data;
  EXPECT_EQ(S.raw_width, 1316);
  EXPECT_EQ(S.raw_height, 1030);
  EXPECT_EQ(U.thumb_width, 80);
  EXPECT_EQ(U.thumb_height, 60);
  EXPECT_EQ(U.thumb_offset, 512);
  EXPECT_FLOAT_EQ(all.c.imgdata.exposure.shutter, 0.01f);
  EXPECT_FLOAT_EQ(all.c.imgdata.exposure.focal_length, 80);
  EXPECT_EQ(S.flip, 3);
  EXPECT_EQ(S.raw_inset_crops[0].left, 4);
  EXPECT_EQ(S.raw_inset_crops[0].top, 6);
  EXPECT_EQ(S.raw_inset_crops[0].height, 1020);
  // An empty line ends the header; a line of one letter does not.
  for (const char* gap : {"\n", "Q\n"}) {
    Bytes g;
    append(g, "DSC-Image\nX  =1316\n");
    append(g, gap);
    append(g, "Y  =1030\nEOHD\n");
    Direct d(g);
    d.run([](Corvid& c) { c.parse_rollei(); });
    EXPECT_EQ(d.c.imgdata.sizes.raw_width, 1316) << gap;
    EXPECT_EQ(d.c.imgdata.sizes.raw_height, gap[1] ? 1030 : 0) << gap;
  }

  Direct eight(Bytes{'D', 'S', 'C', '-', 'I', 'm', 'a', 'g'});
  eight.run([](Corvid& c) { c.parse_rollei(); });
  EXPECT_EQ(eight.error, 0);

  // The orientation: 1, 2 and 3 turn the image; any other value leaves it.
  const struct {
    int ori, flip;
  } turns[] = {{0, 0}, {1, 6}, {2, 3}, {3, 5}, {4, 0}};
  for (const auto& k : turns) {
    Bytes h;
    append(h, "DSC-Image\nX  =1316\nY  =1030\nTX =80\nTY =60\nORI=" + std::to_string(k.ori) + "\nEOHD\n");
    Direct d(h);
    d.run([](Corvid& c) { c.parse_rollei(); });
    EXPECT_EQ(d.error, 0) << k.ori;
    EXPECT_EQ(d.c.imgdata.sizes.flip, k.flip) << k.ori;
  }
}

TEST(SmallContainers, SinarDirectoryOfNamedBlocks) {
  Bytes f(1024, 0);
  text(f, 0, "PWAD");
  le32(f, 4, 3);
  le32(f, 8, 16);
  const char* names[3] = {"META", "THUMB", "RAW0"};
  const uint32_t offsets[3] = {200, 400, 600};
  for (int i = 0; i < 3; i++) {
    le32(f, 16 + 16 * i, offsets[i]);
    text(f, 16 + 16 * i + 8, names[i]);
  }
  text(f, 220, "Sinar eMotion 75");
  le16(f, 284, 6732);
  le16(f, 286, 5040);
  le16(f, 292, 160);
  le16(f, 294, 120);
  Identified id(f);
  const Corvid& c = *id;
  EXPECT_STREQ(c.imgdata.identity.make, "Sinar");
  EXPECT_STREQ(c.imgdata.identity.model, "eMotion 75");
  EXPECT_EQ(c.unpacker_data.data_offset, 600);
  EXPECT_EQ(c.imgdata.sizes.raw_width, 6732);
  EXPECT_EQ(c.unpacker_data.thumb_format, 7);
  EXPECT_EQ(c.imgdata.color.maximum, 0x3FFFu);
}

// Every field the Sinar header gives, read from where its directory points
// (blocks in any order, the directory not at the start); a make of one word
// keeps it all, the model empty; a directory of no entries or of more than
// 8192 is not read at all.
TEST(SmallContainers, SinarHeaderFieldsAndDirectoryLimits) {
  const auto file = [](unsigned entries, const std::string& camera) {
    Bytes f(1024, 0);
    text(f, 0, "PWAD");
    le32(f, 4, entries);
    le32(f, 8, 40);
    const char* names[3] = {"THUMB", "META", "RAW0"};
    const uint32_t offsets[3] = {500, 300, 700};
    for (int i = 0; i < 3; i++) {
      le32(f, 40 + 16 * i, offsets[i]);
      le32(f, 40 + 16 * i + 4, 0xAAAAAAAA);  // a field the reader skips
      text(f, 40 + 16 * i + 8, names[i]);
    }
    text(f, 320, camera);
    le16(f, 384, 4080);   // raw width
    le16(f, 386, 5440);   // raw height
    le32(f, 388, 0x01020304);  // skipped
    le16(f, 392, 208);    // preview width
    le16(f, 394, 156);    // preview height
    return f;
  };
  {
    Direct d(file(3, "Sinar Hy6 Back"));
    d.run([](Corvid& c) { c.parse_sinar_ia(); });
    const Corvid& c = d.c;
    EXPECT_EQ(d.error, 0);
    EXPECT_STREQ(c.imgdata.identity.make, "Sinar");
    EXPECT_STREQ(c.imgdata.identity.model, "Hy6 Back");
    EXPECT_EQ(c.unpacker_data.meta_offset, 300);
    EXPECT_EQ(c.unpacker_data.thumb_offset, 500);
    EXPECT_EQ(c.unpacker_data.data_offset, 700);
    EXPECT_EQ(c.unpacker_data.byte_order, 0x4949);
    EXPECT_EQ(c.imgdata.sizes.raw_width, 4080);
    EXPECT_EQ(c.imgdata.sizes.raw_height, 5440);
    EXPECT_EQ(c.unpacker_data.thumb_width, 208);
    EXPECT_EQ(c.unpacker_data.thumb_height, 156);
    EXPECT_EQ(c.unpacker_data.thumb_format, 7);
    EXPECT_EQ(c.imgdata.color.maximum, 0x3FFFu);
    EXPECT_TRUE(c.loader_id() == corvid_loader_id::unpacked);
  }
  {
    // Only the first two entries are read: no raw block is named.
    Direct d(file(2, "Sinarback"));
    d.run([](Corvid& c) { c.parse_sinar_ia(); });
    EXPECT_STREQ(d.c.imgdata.identity.make, "Sinarback");
    EXPECT_STREQ(d.c.imgdata.identity.model, "");
    EXPECT_EQ(d.c.unpacker_data.thumb_offset, 500);
    EXPECT_EQ(d.c.unpacker_data.data_offset, 0);
  }
  for (unsigned entries : {0u, 8193u}) {
    SCOPED_TRACE(entries);
    Direct d(file(entries, "Sinar Hy6"));
    d.run([](Corvid& c) { c.parse_sinar_ia(); });
    EXPECT_STREQ(d.c.imgdata.identity.make, "");
    EXPECT_EQ(d.c.imgdata.sizes.raw_width, 0);
    EXPECT_EQ(d.c.unpacker_data.meta_offset, 0);
  }
  {
    // 8192 entries are walked (the three named ones first, the rest empty).
    Bytes f = file(8192, "Sinar Hy6");
    f.resize(40 + 16 * 8192 + 16, 0);
    Direct d(f);
    d.run([](Corvid& c) { c.parse_sinar_ia(); });
    EXPECT_STREQ(d.c.imgdata.identity.make, "Sinar");
    EXPECT_EQ(d.c.unpacker_data.data_offset, 700);
  }
}

TEST_F(Utc, KyoceraHeader) {
  Bytes f(256, 0);
  text(f, 25, "ARECOYK");
  le32(f, 52, 20);  // ISO index beyond the table
  Identified id(f);
  EXPECT_STREQ(id->imgdata.identity.make, "Contax");
  EXPECT_FLOAT_EQ(id->imgdata.exposure.iso_speed, 0.f);
  EXPECT_EQ(id->imgdata.lens.makernotes.camera_mount, 7);
}

// Every field of the Kyocera header, little-endian here: the ISO by its
// index into the film speeds, exposure as powers of two, the balance in
// its stored order, the lens and what its name says of the mount.
TEST_F(Utc, KyoceraHeaderFields) {
  const int speeds[] = {25, 32, 40, 50, 64, 80, 100, 125, 160, 200, 250, 320, 400};
  for (unsigned index = 6; index <= 20; index++)
    for (bool lens : {false, true}) {
      SCOPED_TRACE(testing::Message() << index << (lens ? " with a lens" : ""));
      Bytes f(256, 0);
      text(f, 33, "03:41:81 61:70:5002");  // the capture time, stored reversed
      le32(f, 52, index);
      le32(f, 56, 8 * 7);                    // shutter 2^7 / 16000
      for (int c = 0; c < 4; c++) le32(f, 60 + 4 * c, 100 + c);
      le32(f, 88, 16 * 3);                   // f/8
      le32(f, 104, 16 * 2);                  // widest f/4
      le32(f, 112, 55);
      if (lens) text(f, 124, "VS28-80/3.5");
      Direct d(f);
      d.c.unpacker_data.byte_order = 0x4949;
      d.c.parse_kyocera();
      const corvid_exposure_info_t& E = d.c.imgdata.exposure;
      EXPECT_FLOAT_EQ(E.iso_speed, index >= 7 && index <= 19 ? (float)speeds[index - 7] : 0.f);
      EXPECT_EQ(E.timestamp, 1121537670);
      EXPECT_FLOAT_EQ(E.shutter, 128.f / 16000);
      EXPECT_FLOAT_EQ(E.aperture, 8.f);
      EXPECT_FLOAT_EQ(E.focal_length, 55.f);
      const float* m = d.c.imgdata.color.camera_multipliers;
      EXPECT_FLOAT_EQ(m[0], 100);
      EXPECT_FLOAT_EQ(m[1], 101);
      EXPECT_FLOAT_EQ(m[3], 102);
      EXPECT_FLOAT_EQ(m[2], 103);
      const corvid_makernotes_lens_t& L = d.c.imgdata.lens.makernotes;
      EXPECT_FLOAT_EQ(L.max_ap, 4.f);
      EXPECT_STREQ(L.lens, lens ? "VS28-80/3.5" : "");
      EXPECT_EQ(L.camera_format, 2);
      EXPECT_EQ(L.camera_mount, 7);
      EXPECT_EQ(L.lens_format, lens ? 2 : 0);
      EXPECT_EQ(L.lens_mount, lens ? 7 : 0);
    }
}

TEST_F(Utc, KyoceraSample) {
  KMO_NEED_SAMPLES();
  Corvid c(2);
  ASSERT_EQ(c.open_file(kmo::test::samplePath("kyocera/KyoceraRaw.raw").c_str()), 0);
  EXPECT_STREQ(c.imgdata.identity.make, "Contax");
  EXPECT_STREQ(c.imgdata.identity.model, "N Digital");
  EXPECT_FLOAT_EQ(c.imgdata.exposure.iso_speed, 100);
  EXPECT_FLOAT_EQ(c.imgdata.exposure.shutter, 0.008f);
  EXPECT_NEAR(c.imgdata.exposure.aperture, 11.3137f, 1e-4);
  EXPECT_FLOAT_EQ(c.imgdata.exposure.focal_length, 55);
  EXPECT_EQ(c.imgdata.exposure.timestamp, 1121537670);
  EXPECT_STREQ(c.imgdata.lens.makernotes.lens, "VS28-80/3.5");
}

TEST(SmallContainers, RaspberryPiBroadcomHeader) {
  for (unsigned format : {33u, 0u}) {
    Bytes f;
    append(f, "BRCM");
    f.resize(4 + 172 + 72, 0);
    const size_t h = 4 + 172;
    f[h + 32] = 0x0A, f[h + 33] = 0x20;  // width 2592, big-endian like the rest
    f[h + 34] = 0x07, f[h + 35] = 0x98;  // height 1944
    f[h + 36] = 0, f[h + 37] = 16;       // right padding
    f[h + 66] = uint8_t(format >> 8), f[h + 67] = uint8_t(format);
    f[h + 68] = 1;                       // Bayer order
    f[h + 69] = 4;                       // 12-bit packing
    f.resize(40000, 0);
    Direct d(f);
    d.c.unpacker_data.byte_order = 0x4D4D;
    d.c.parse_raspberrypi();
    EXPECT_EQ(d.c.imgdata.identity.filters, 0x49494949u) << format;
    // Every Bayer order, and those past the four.
    const unsigned patterns[] = {0x94949494, 0x49494949, 0x16161616, 0x61616161, 0x16161616, 0x16161616};
    for (unsigned order = 0; order < 6; order++) {
      Bytes g = f;
      g[h + 68] = uint8_t(order);
      Direct o(g);
      o.c.unpacker_data.byte_order = 0x4D4D;
      o.c.parse_raspberrypi();
      EXPECT_EQ(o.c.imgdata.identity.filters, patterns[order]) << format << " " << order;
    }
    // Identification by the first bytes names the body, then reads the
    // header from the start of the file.
    Identified id(f);
    EXPECT_STREQ(id->imgdata.identity.make, "RaspberryPi") << format;
    EXPECT_STREQ(id->imgdata.identity.model, "Pi") << format;
    EXPECT_EQ(id->unpacker_data.data_offset, 4 + 32764) << format;
    if (format == 33) {
      EXPECT_EQ(id->imgdata.sizes.raw_width, 2592);
    }
    // Only the four letters mark it: the byte after them is the header's own.
    Bytes marked = f;
    marked[4] = 0x6F;
    Identified by_mark(marked);
    EXPECT_STREQ(by_mark->imgdata.identity.make, "RaspberryPi") << format;
    if (format == 33) {
      EXPECT_EQ(d.c.load_raw, &Corvid::rpi_load_raw12);
      EXPECT_EQ(d.c.unpacker_data.stored_row_bytes, ((((2592 + 16) * 3 + 1) >> 1) + 31) & ~31);
      EXPECT_EQ(d.c.imgdata.sizes.raw_height, 1944);
      EXPECT_EQ(d.c.unpacker_data.data_offset, 4 + 32764);
    } else {
      EXPECT_EQ(d.c.load_raw, nullptr);
    }
  }
}

// A picture of more than 22 bytes in front of the Broadcom block is the
// preview: it starts the file and ends where the block starts, of no size
// known yet. A shorter one leaves the preview as it was.
TEST(SmallContainers, RaspberryPiPictureInFrontIsThePreview) {
  for (const size_t front : {size_t(0), size_t(22), size_t(23), size_t(600)}) {
    SCOPED_TRACE(front);
    Bytes f(front, 0xFF);
    append(f, "BRCM");
    f.resize(front + 4 + 172 + 72, 0);
    Direct d(f);
    unpacker_data_t& U = d.c.unpacker_data;
    U.byte_order = 0x4D4D;
    U.thumb_offset = 5, U.thumb_length = 7, U.thumb_width = 9, U.thumb_height = 11, U.load_flags = 2;
    d.stream.seek((long long)front, SEEK_SET);
    d.c.parse_raspberrypi();
    const bool preview = front > 22;
    EXPECT_EQ(U.thumb_offset, preview ? 0 : 5);
    EXPECT_EQ(U.thumb_length, preview ? front : 7u);
    EXPECT_EQ(U.thumb_width, preview ? 0 : 9);
    EXPECT_EQ(U.thumb_height, preview ? 0 : 11);
    EXPECT_EQ(U.load_flags, preview ? 0x4002u : 2u);
    EXPECT_EQ(U.data_offset, (long long)front + 4 + 32764);
  }
}

TEST(SmallContainers, BroadcomHeaderAndThumbnailNoteReaders) {
  Bytes f(144 + 72, 0);
  f[144 + 32] = 0x0A, f[144 + 33] = 0x20;  // width 2592
  f[144 + 34] = 0x07, f[144 + 35] = 0x98;  // height 1944
  f[144 + 37] = 8;                         // right padding
  f[144 + 68] = 2;                         // an order outside 0, 1, 3
  Direct d(f);
  d.c.unpacker_data.byte_order = 0x4D4D;
  d.c.parse_broadcom();
  EXPECT_EQ(d.c.imgdata.sizes.raw_width, 2592);
  EXPECT_EQ(d.c.imgdata.sizes.height, 1944);
  EXPECT_EQ(d.c.unpacker_data.stored_row_bytes, ((((2600 * 5 + 3) >> 2) + 31) & ~31));
  EXPECT_EQ(d.c.imgdata.identity.filters, 0x16161616u);

  // Two entries (big-endian): tag 0x81 long 100 (offset), tag 0x82 long 7 (length).
  const Bytes note = {0, 2, 0, 0x81, 0, 4, 0, 0, 0, 1, 0, 0, 0, 100,
                      0, 0x82, 0, 4, 0, 0, 0, 1, 0, 0, 0, 7};
  Direct t(note);
  t.c.unpacker_data.byte_order = 0x4D4D;
  t.c.parse_thumb_note(1000, 0x81, 0x82);
  EXPECT_EQ(t.c.unpacker_data.thumb_offset, 1100);
  EXPECT_EQ(t.c.unpacker_data.thumb_length, 7u);
}

// A thumbnail note takes single values only, and a damaged entry count is
// refused rather than walked into the data behind the note.
TEST(SmallContainers, ThumbnailNoteTakesOnlyUsableEntries) {
  struct Case {
    const char* what;
    Bytes note;
    long long offset;
    unsigned length;
  } cases[] = {
      {"offset of two values",
       {0, 2, 0, 0x81, 0, 4, 0, 0, 0, 2, 0, 0, 0, 100, 0, 0x82, 0, 4, 0, 0, 0, 1, 0, 0, 0, 7}, 0,
       7},
      {"entry count of 65535", {0xFF, 0xFF, 0, 0x81, 0, 4, 0, 0, 0, 1, 0, 0, 0, 100}, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Direct t(k.note);
    t.c.unpacker_data.byte_order = 0x4D4D;
    t.run([](Corvid& c) { c.parse_thumb_note(1000, 0x81, 0x82); });
    EXPECT_EQ(t.error, 0);
    EXPECT_EQ(t.c.unpacker_data.thumb_offset, k.offset);
    EXPECT_EQ(t.c.unpacker_data.thumb_length, k.length);
  }
}

// The preview of a QuickTime file is found in atoms nested up to 32 deep
// (the CNDA atom inside 31 containers); one level deeper is not read.
TEST(SmallContainers, QuickTimeAtomsAreReadThirtyTwoLevelsDeep) {
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0x01, 0xE0, 0x02, 0x80};
  jpeg.resize(jpeg.size() + 10, 0);
  jpeg.push_back(0xFF);
  jpeg.push_back(0xDA);
  for (int containers : {31, 32}) {
    SCOPED_TRACE(containers);
    Bytes f = atom("CNDA", jpeg);
    for (int i = 0; i < containers; i++) f = atom(i % 3 == 0 ? "moov" : i % 3 == 1 ? "udta" : "CNTH", f);
    Direct d(f);
    d.run([&](Corvid& c) { c.parse_qt((long long)f.size()); });
    EXPECT_EQ(d.error, 0);
    EXPECT_EQ(d.c.imgdata.sizes.raw_width, containers == 31 ? 640 : 0);
    EXPECT_EQ(d.c.imgdata.sizes.raw_height, containers == 31 ? 480 : 0);
  }
}

}  // namespace
