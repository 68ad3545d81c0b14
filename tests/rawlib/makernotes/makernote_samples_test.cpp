// Real camera files: the number of top-level maker-note entries the
// dispatcher walks equals the entry count recorded from an independent
// metadata reader ("MakerNotes directory with N entries"). The TIFF parser
// is driven directly at the file's TIFF header, wherever the container
// keeps it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/samples.h"

namespace {

// Where the TIFF header with the EXIF data stands: at the start, in a JPEG's
// EXIF segment, in the JPEG of a RAF file, in the TTW block of an MRW file,
// or in the EXIF segment of a preview JPEG kept inside the file.
enum class Holder { Tiff, Jpeg, RafJpeg, MrwTtw, InnerJpeg };

struct SampleNote {
  const char* path;
  Holder holder;
  int entries;  // reference count of top-level entries
};

const std::vector<SampleNote>& sampleNotes() {
  static const std::vector<SampleNote> notes = {
      {"canon/CanonRaw.cr2", Holder::Tiff, 25},
      {"canon/sample.cr2", Holder::Tiff, 28},
      {"canon/CR2.exif", Holder::Tiff, 37},
      {"tiff/sample_canon_dpp_16bit.tiff", Holder::Tiff, 25},
      {"jpeg/flower.jpg", Holder::Jpeg, 12},
      {"sony/sample.arw", Holder::Tiff, 32},
      {"sony/ARW.exif", Holder::Tiff, 33},
      {"minolta/Minolta.mrw", Holder::MrwTtw, 12},
      {"fujifilm/FujiFilm.raf", Holder::RafJpeg, 39},
      {"panasonic/Panasonic.rw2", Holder::InnerJpeg, 67},
      {"dng/DNG.dng", Holder::Tiff, 24},  // a Canon note in DNG private data
  };
  return notes;
}

std::vector<uint8_t> readSample(const std::string& relative) {
  std::ifstream in(kmo::test::samplePath(relative), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

long long be32(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) return -1;
  return (long long)b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// The TIFF header inside the EXIF segment of a JPEG that starts at `at`.
long long jpegExif(const std::vector<uint8_t>& b, size_t at) {
  size_t p = at + 2;
  while (p + 10 < b.size() && b[p] == 0xFF) {
    const size_t len = (size_t)b[p + 2] << 8 | b[p + 3];
    if (b[p + 1] == 0xE1 && !memcmp(&b[p + 4], "Exif\0\0", 6)) return (long long)p + 10;
    p += 2 + len;
  }
  return -1;
}

long long tiffStart(const std::vector<uint8_t>& b, Holder holder) {
  switch (holder) {
    case Holder::Tiff: return 0;
    case Holder::Jpeg: return jpegExif(b, 0);
    case Holder::RafJpeg: {
      const long long jpeg = be32(b, 84);
      return jpeg < 0 ? -1 : jpegExif(b, (size_t)jpeg);
    }
    case Holder::InnerJpeg: {
      static const uint8_t exif[6] = {'E', 'x', 'i', 'f', 0, 0};
      for (size_t p = 0; p + 6 < b.size(); p++)
        if (!memcmp(&b[p], exif, 6)) return (long long)p + 6;
      return -1;
    }
    case Holder::MrwTtw: {
      const long long end = 8 + be32(b, 4);
      for (size_t p = 8; p + 8 <= (size_t)end && p + 8 <= b.size(); p += 8 + (size_t)be32(b, p + 4))
        if (!memcmp(&b[p], "\0TTW", 4)) return (long long)p + 8;
      return -1;
    }
  }
  return -1;
}

struct Counter {
  int top = 0;
  static void count(void* ctx, int tag, int, int, unsigned, void*, long long) {
    if (((unsigned)tag >> 16) == 0) static_cast<Counter*>(ctx)->top++;
  }
};

TEST(MakernoteSamples, TopLevelEntriesMatchTheReferenceCounts) {
  KMO_NEED_SAMPLES();
  for (const SampleNote& s : sampleNotes()) {
    std::vector<uint8_t> bytes = readSample(s.path);
    ASSERT_FALSE(bytes.empty()) << s.path;
    const long long start = tiffStart(bytes, s.holder);
    ASSERT_GE(start, 0) << s.path;
    Corvid c;
    c.recycle();
    c.internal_data.input = new Corvid_buffer_datastream(bytes.data(), bytes.size());
    c.internal_data.input_internal = 1;
    c.initdata();
    c.imgdata.identity.colors = 3;
    Counter counter;
    c.set_makernotes_handler(&Counter::count, &counter);
    int error = 0;
    try {
      c.parse_tiff(start);
    } catch (Corvid_exceptions kind) {
      error = kind;
    }
    // A cut file may end inside a later directory; the note comes first.
    EXPECT_TRUE(error == 0 || error == CORVID_EXC_END_OF_DATA) << s.path << " " << error;
    EXPECT_EQ(counter.top, s.entries) << s.path;
  }
}

// Paths of the cut and malformed samples, from the folder's manifest.
std::vector<std::string> damagedSamples() {
  std::ifstream manifest(kmo::test::samplePath("manifest.tsv"));
  std::vector<std::string> paths;
  std::string line;
  std::getline(manifest, line);  // column names
  while (std::getline(manifest, line)) {
    std::vector<std::string> cols;
    std::stringstream row(line);
    for (std::string col; std::getline(row, col, '\t');) cols.push_back(col);
    if (cols.size() >= 12 && cols[11] != "complete") paths.push_back(cols[0]);
  }
  return paths;
}

bool isLibraryCode(int code) {
  return (code <= 0 && code >= -9) || (code <= -100007 && code >= -100013);
}

TEST(MakernoteSamples, CutAndMalformedSamplesOpenWithALibraryCode) {
  KMO_NEED_SAMPLES();
  const std::vector<std::string> paths = damagedSamples();
  ASSERT_FALSE(paths.empty());
  for (const std::string& path : paths) {
    Counter counter;
    Corvid opened;
    opened.set_makernotes_handler(&Counter::count, &counter);
    EXPECT_TRUE(isLibraryCode(opened.open_file(kmo::test::samplePath(path).c_str()))) << path;
    // The TIFF parser straight on the file's bytes, whatever the
    // identification makes of it.
    std::vector<uint8_t> bytes = readSample(path);
    Corvid c;
    c.recycle();
    c.internal_data.input = new Corvid_buffer_datastream(bytes.data(), bytes.size());
    c.internal_data.input_internal = 1;
    c.initdata();
    c.set_makernotes_handler(&Counter::count, &counter);
    try {
      c.parse_tiff(0);
    } catch (Corvid_exceptions kind) {
      EXPECT_TRUE(kind == CORVID_EXC_END_OF_DATA || kind == CORVID_EXC_CORRUPT_DATA) << path;
    }
  }
}

}  // namespace
