// Every preview kind the thumbnail reader knows, over the settings that
// decide how it is read: the preview's size and offset, its stored length,
// the colours and sample size its misc field gives, the file's byte order,
// the 16-bit output option, the sampling step, the loader (a CR3's H.265
// preview) and, for bitmaps, strips of the directory at the preview's
// offset. What each leaves (the return code, the preview's format, size,
// colours, length and every byte, the load flag, the plausibility checks
// before loading) is digested against thumbnail_kind_sweep_snapshots.txt.
//
// After an intended change, KMO_WRITE_THUMBNAIL_KIND_SWEEP=<file> writes
// the new reference lines; the differences are read before it replaces the
// old one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/dng_writers.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"

namespace rawlib_thumbnail_kind_sweep_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Where the file's previews of each kind stand.
constexpr long long kJpegRgbAt = 2048, kJpegGreyAt = 4096, kH265At = 6144, kStripsAt = 512;
constexpr size_t kFileSize = 8192;

// A patterned file with two real JPEGs (three colours, one colour) and a
// CR3-style H.265 preview head at their places.
const Bytes& sweepFile() {
  static const Bytes file = [] {
    Bytes b(kFileSize);
    for (size_t i = 0; i < b.size(); i++) b[i] = uint8_t(i * 13 + (i >> 8) * 5 + 1);
    const Bytes rgb = kmo::test::encode_baseline_jpeg(16, 16, 3, 5);
    const Bytes grey = kmo::test::encode_baseline_jpeg(16, 8, 1, 9);
    std::copy(rgb.begin(), rgb.end(), b.begin() + kJpegRgbAt);
    std::copy(grey.begin(), grey.end(), b.begin() + kJpegGreyAt);
    const Bytes h265 = {0, 0, 0, 0x18, 'C', 'I', 'S', 'Z'};
    std::copy(h265.begin(), h265.end(), b.begin() + kH265At);
    return b;
  }();
  return file;
}

struct Setting {
  int format;
  long long offset;
  unsigned length;
  unsigned width, height, misc;
  bool motorola, wide, crx, strips;
  int step;
};

// The directory at kStripsAt: three strips, the middle one past the end of
// the file, of the byte counts given.
struct Strips {
  long long offsets[3] = {kStripsAt, (long long)kFileSize + 100, 1500};
  long long counts[3];
};

// One Corvid for the whole sweep, recycled before each setting as between
// files (its kept preview block then serves setting after setting).
std::string outcomeOf(Corvid& c, const Setting& s) {
  const Bytes& file = sweepFile();
  Corvid_buffer_datastream stream(file.data(), file.size());
  c.recycle();
  c.internal_data.input = &stream;
  c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
  c.unpacker_data.byte_order = s.motorola ? 0x4D4D : 0x4949;
  c.imgdata.options.options = s.wide ? c.imgdata.options.options | 0x20u : c.imgdata.options.options & ~0x20u;
  if (s.crx) c.load_raw = &Corvid::crxLoadRaw;
  unpacker_data_t& U = c.unpacker_data;
  U.thumb_format = s.format;
  U.thumb_offset = s.offset;
  U.thumb_length = s.length;
  U.thumb_width = (unsigned short)s.width;
  U.thumb_height = (unsigned short)s.height;
  U.thumb_misc = s.misc;
  Strips strips;
  if (s.strips) {
    // Byte counts that add up to one colour or three of the bitmap, or
    // neither; the strip past the end of the file is left out.
    const long long pixels = (long long)s.width * s.height;
    strips.counts[0] = pixels / 2, strips.counts[1] = 40, strips.counts[2] = pixels - pixels / 2 - 40;
    if (s.misc >> 5 == 1) strips.counts[2] += 2 * pixels;
    tiff_ifd_t& d = c.ifds[0];
    d.offset = s.offset;
    d.strip_offsets = strips.offsets, d.strip_offsets_count = 3;
    d.strip_byte_counts = strips.counts, d.strip_byte_counts_count = 3;
    U.ifd_count = 1;
  }
  kmo::test::OutcomeDigest d;
  d.of(c.thumbOK(-1)), d.of(c.thumbOK(300)), d.of(c.thumb_looks_like_jpeg());
  const int rc = c.unpack_thumb(s.step);
  const corvid_thumbnail_t& T = c.imgdata.thumbnail;
  d.of(rc), d.of(T.format), d.of(T.width), d.of(T.height), d.of(T.colors), d.of(T.length);
  d.of(c.imgdata.progress_flags);
  if (T.data) d.add(T.data, T.length);
  if (s.strips) {
    tiff_ifd_t& dir = c.ifds[0];
    dir.strip_offsets = dir.strip_byte_counts = nullptr;
    dir.strip_offsets_count = dir.strip_byte_counts_count = 0;
  }
  c.internal_data.input = nullptr;
  return d.hex();
}

struct Geometry {
  unsigned width, height;
};
const Geometry kGeometries[] = {{8, 8}, {12, 7}, {5, 9}, {4, 4}, {16, 0}};
// misc: colours << 5 | sample size << 3 (0, 1: 8 bits, 2: 16, 3: none);
// 0x100 puts green first in a planar preview.
const unsigned kMiscs[] = {0x20 | 0x08, 0x60 | 0x08, 0x60 | 0x10, 0x20 | 0x10, 0x60 | 0x18, 0x80, 0x40, 0x160};
const unsigned kLengths[] = {0, 63, 64, 200, 5000, 40000};
const long long kOffsets[] = {100, 0, (long long)kFileSize - 40};

std::map<std::string, std::string> sweep() {
  std::map<std::string, std::string> out;
  char key[160];
  auto c = std::make_unique<Corvid>(2);
  const auto run = [&](const char* kind, const Setting& s) {
    snprintf(key, sizeof key, "%s %d @%lld %u %ux%u %x%s%s%s%s /%d", kind, s.format, s.offset,
             s.length, s.width, s.height, s.misc, s.motorola ? " MM" : "", s.wide ? " wide" : "",
             s.crx ? " crx" : "", s.strips ? " strips" : "", s.step);
    out[key] = outcomeOf(*c, s);
  };
  // The kinds that take no bitmap fields, at each offset and length.
  for (int format : {0, 10, 12})
    for (unsigned length : {0u, 200u, 40000u})
      for (long long offset : kOffsets) run("other", {format, offset, length, 8, 8, 0x68, false, false, false, false, 1});
  // The bitmaps over their sizes, miscs, lengths (40000 runs past the end of
  // the file), offsets, byte orders, options and steps.
  for (int format : {5, 6, 7, 8})
    for (const Geometry& g : kGeometries)
      for (unsigned misc : kMiscs)
        for (unsigned length : {0u, 64u, 200u, 5000u, 40000u})
          for (long long offset : kOffsets)
            for (bool motorola : {false, true})
              for (bool wide : {false, true})
                for (int step : {1, 3}) {
                  if (format != 7 && (step != 1 || offset == 0 || length == 64u || length == 200u)) continue;
                  if (format != 8 && format != 6 && motorola) continue;
                  if (format != 8 && wide) continue;
                  run("bitmap", {format, offset, length, g.width, g.height, misc, motorola, wide, false, false, step});
                }
  // Bitmaps shorter than their size, read from the strips of their
  // directory.
  for (const Geometry& g : kGeometries)
    for (unsigned misc : kMiscs)
      for (unsigned length : {10u, 64u, 100u})
        for (int step : {1, 2, 3})
          run("strips", {7, kStripsAt, length, g.width * 2, g.height * 2, misc, false, false, false, true, step});
  // The JPEG kinds at each stored preview, of each length, under each loader.
  const long long jpegOffsets[] = {100, kJpegRgbAt, kJpegGreyAt, kH265At, 0, (long long)kFileSize - 40};
  for (int format : {4, 11})
    for (long long offset : jpegOffsets)
      for (unsigned length : kLengths)
        for (bool crx : {false, true}) run("jpeg", {format, offset, length, 160, 120, 0, false, false, crx, false, 1});
  return out;
}

std::string referencePath() {
  return std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/thumbnail_kind_sweep_snapshots.txt";
}

TEST(ThumbnailKindSweep, EveryKindInEverySettingReadsAsTheReferenceSays) {
  if (kmo::test::writeOrCompareOutcomes(sweep(), referencePath(), "KMO_WRITE_THUMBNAIL_KIND_SWEEP"))
    GTEST_SKIP() << "reference written";
}

}  // namespace

}  // namespace rawlib_thumbnail_kind_sweep_test
