// DNG loaders of floating-point samples (16, 24 and 32 bits): Deflate tiles
// with the byte-plane predictors, uncompressed tiles or strips, and the
// conversion of a floating-point image to 16-bit integers.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <zlib.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/dng_float.h"
#include "rawlib/decoders/tile_threads.h"

// ---- layout ----

void tile_stripe_data_t::init(tiff_ifd_t* ifd, const corvid_image_sizes_t& sizes, const unpacker_data_t& data,
                              short byte_order, Corvid_abstract_datastream* stream) {
  const long long raw_width = sizes.raw_width, raw_height = sizes.raw_height;
  // Tiled whenever the directory gives a tile size, also a tile larger than
  // the image in one direction.
  tiled = data.tile_length < INT_MAX && data.tile_width < INT_MAX;
  // A tile size of 0 (or less) would never advance through the image.
  if (tiled && (data.tile_width <= 0 || data.tile_length <= 0))
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, -1, "DNG float: tile size %dx%d", data.tile_width, data.tile_length);
  striped = ifd->rows_per_strip > 0 && ifd->rows_per_strip < raw_height && ifd->strip_byte_counts_count > 0;
  tile_width = tiled ? (unsigned)data.tile_width : (unsigned)raw_width;
  tile_height = tiled ? data.tile_length : striped ? ifd->rows_per_strip : (int)raw_height;
  if (!tile_width || tile_height <= 0)
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, -1, "DNG float: tile size %ux%d", tile_width, tile_height);
  tiles_across = tiled ? (int)((raw_width + tile_width - 1) / tile_width) : 1;
  tiles_down = (tiled || striped) ? (unsigned)((raw_height + tile_height - 1) / tile_height) : 1;
  const long long count = (long long)tiles_across * tiles_down;
  if (count < 1 || count > 1000000) corvid_fail(CORVID_EXC_BAD_RAW_DATA, -1, "DNG float: %lld tiles", count);
  tile_count = (int)count;
  tile_offsets.assign((size_t)tile_count, 0);
  tile_bytes.assign((size_t)tile_count, 0);
  max_bytes_in_tile = 0;

  auto read_table = [&](std::vector<long long>& out) {
    for (long long& v : out) {
      unsigned char b[4] = {0xFF, 0xFF, 0xFF, 0xFF};
      stream->read(b, 1, 4);
      v = corvid_sget4_static(byte_order, b);
    }
  };
  if (tiled) {
    read_table(tile_offsets);
  } else if (striped) {
    const int n = std::min(tile_count, ifd->strip_offsets_count);
    for (int i = 0; i < n && ifd->strip_offsets; i++) tile_offsets[i] = ifd->strip_offsets[i];
  } else {
    tile_offsets[0] = ifd->offset;
  }
  if (tiled && tile_count > 1) {
    stream->seek(ifd->bytes, SEEK_SET);
    read_table(tile_bytes);
  } else if (striped && tile_count > 1) {
    const int n = std::min(tile_count, ifd->strip_byte_counts_count);
    for (int i = 0; i < n && ifd->strip_byte_counts; i++) tile_bytes[i] = ifd->strip_byte_counts[i];
  } else {
    tile_bytes[0] = ifd->bytes;
  }
  // Counts from the file below 0 hold nothing.
  for (long long& v : tile_bytes) v = std::max(v, 0LL);
  for (long long v : tile_bytes) max_bytes_in_tile = std::max(max_bytes_in_tile, v);
}

namespace {

// The larger of m and v; NaN never wins.
inline float running_max(float m, float v) {
  return v > m ? v : m;
}

// Both float loaders read IEEE floating-point samples only.
void check_float_format(const tiff_ifd_t& ifd) {
  if (ifd.sample_format != 3)
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, -1, "DNG float: sample format %d, not floating point",
                ifd.sample_format);
}

}  // namespace

// ---- common steps ----

const tiff_ifd_t& Corvid::float_dng_ifd() {
  const int index = find_ifd_by_offset(unpacker_data.data_offset);
  if (index < 0 || index > unpacker_data.ifd_count)
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, unpacker_data.data_offset,
                "DNG float: no directory holds the raw data");
  const tiff_ifd_t& ifd = ifds[index];
  const int s = ifd.samples;
  if ((s != 1 && s != 3 && s != 4) || s != unpacker_data.raw_samples)
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, -1, "DNG float: %d samples a pixel", s);
  if (s > 1 && imgdata.identity.filters)
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, -1, "DNG float: %d samples a pixel on a mosaic", s);
  // Only 16-, 24- and 32-bit floating-point samples have a conversion.
  const int bytes = (ifd.bits + 7) / 8;
  if (ifd.bits < 1 || ifd.bits > 32 || bytes < 2)
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, -1, "DNG float: %d bits a sample", ifd.bits);
  if (!imgdata.sizes.raw_width || !imgdata.sizes.raw_height)
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, -1, "DNG float: raw size of 0");
  return ifd;
}

// The object's kept raw block when it fits (its pages already mapped), else
// a new one; it is the raw buffer from here on, so a failure on the way
// leaves it to be released with the next image. The loaders write every
// value of the raw_width x raw_height frame (zeros where data are missing);
// what lies past the frame is cleared.
float* Corvid::float_dng_image(const tile_stripe_data_t& t, int samples) {
  const unsigned long long bytes =
      (unsigned long long)t.tile_count * t.tile_width * t.tile_height * samples * sizeof(float);
  if (bytes > (unsigned long long)imgdata.options.max_raw_memory_mb << 20)
    corvid_fail(CORVID_EXC_TOO_BIG, -1, "DNG float: image of %llu bytes above the memory limit", bytes);
  release_raw_alloc();
  auto* block = static_cast<unsigned char*>(kept_or_new_raw_block((size_t)bytes));
  imgdata.raw.raw_alloc = block;
  const size_t frame = (size_t)imgdata.sizes.raw_width * imgdata.sizes.raw_height * samples * sizeof(float);
  std::memset(block + frame, 0, kept_raw.bytes - frame);
  return reinterpret_cast<float*>(block);
}

void Corvid::float_dng_publish(float* image, int samples, float maximum) {
  corvid_raw_buffers_t& R = imgdata.raw;
  R.raw_alloc = image;
  R.float_image = samples == 1 ? image : nullptr;
  R.float3_image = samples == 3 ? reinterpret_cast<float(*)[3]>(image) : nullptr;
  R.float4_image = samples == 4 ? reinterpret_cast<float(*)[4]>(image) : nullptr;
  imgdata.sizes.raw_pitch = imgdata.sizes.raw_width * 4u * (unsigned)samples;
  imgdata.color.float_maximum = maximum;
  if (imgdata.options.options & 2) convertFloatToInt(4096, 32767, 16383);
}

// ---- Deflate ----

namespace {

// A tile's compressed bytes and where it sits on the image.
struct deflate_tile_bytes_t {
  size_t row0, col0;
  const unsigned char* data;
  size_t size;
};

// The bytes of every tile, in order, from the stream's memory when it lends
// them, else read into `copies` (one block for all of them); a short tile
// counts its data error.
std::vector<deflate_tile_bytes_t> gather_deflate_tiles(Corvid& c, const tile_stripe_data_t& t,
                                                       std::unique_ptr<unsigned char[]>& copies) {
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  // No tile holds more bytes than the file: a larger count is cut to it.
  Corvid_abstract_datastream* in = c.internal_data.input;
  const size_t packed_size = (size_t)std::max(0LL, std::min(t.max_bytes_in_tile, in->size()));
  std::vector<deflate_tile_bytes_t> tiles;
  size_t copied = 0;  // the bytes of the tiles the stream does not lend
  int index = 0;
  for (size_t row0 = 0; row0 < S.raw_height; row0 += (size_t)t.tile_height)
    for (size_t col0 = 0; col0 < S.raw_width && index < t.tile_count; col0 += t.tile_width, index++) {
      const long long want = t.tile_bytes[index];
      long long available = 0;
      const unsigned char* in_place = in->bytes_in_place(t.tile_offsets[index], &available);
      // A stream in memory lends whole tiles: nothing is copied. A tile
      // cut short is read, so that its error is met at the end of data.
      const bool lent = in_place && available >= want;
      const size_t take = (size_t)std::min(want, (long long)packed_size);
      tiles.push_back({row0, col0, lent ? in_place : nullptr, take});
      if (!lent) copied += take;
    }
  if (copied) copies.reset(new unsigned char[copied]);
  unsigned char* next = copies.get();
  for (size_t i = 0; i < tiles.size(); i++) {
    c.checkCancel();
    deflate_tile_bytes_t& tile = tiles[i];
    const long long at = t.tile_offsets[i];
    in->seek(at, SEEK_SET);
    if (!tile.data) {
      unsigned char* into = next;
      next += tile.size;
      tile.size = (size_t)std::max(in->read(into, 1, tile.size), 0);
      tile.data = into;
    }
    if ((long long)tile.size < t.tile_bytes[i]) c.derrorf(at, "DNG float tile %zu: cut short", i);
  }
  return tiles;
}

}  // namespace

void Corvid::deflate_dng_load_raw() {
  const tiff_ifd_t& ifd = float_dng_ifd();
  const corvid_image_sizes_t& S = imgdata.sizes;
  tile_stripe_data_t t;
  t.init(const_cast<tiff_ifd_t*>(&ifd), S, unpacker_data, unpacker_data.byte_order, internal_data.input);
  check_float_format(ifd);
  const int s = ifd.samples;
  float* image = float_dng_image(t, s);
  if ((unsigned long long)t.max_bytes_in_tile > (unsigned long long)imgdata.options.max_raw_memory_mb << 20)
    corvid_fail(CORVID_EXC_TOO_BIG, -1, "DNG float: tile of %lld bytes above the memory limit",
                t.max_bytes_in_tile);

  const int f = ifd.predictor == 34895 ? 4 : ifd.predictor == 34894 ? 2 : 1;
  const int b = ifd.bits / 8;
  const size_t tw = t.tile_width, th = (size_t)t.tile_height;
  const size_t row_bytes = tw * s * b;
  // The tiles' bytes are taken in order on this thread (a short tile counts
  // its data error where the stream stands); the tiles then inflate and
  // convert on their own, each into its own rectangle of the image.
  std::unique_ptr<unsigned char[]> copies;
  const std::vector<deflate_tile_bytes_t> packed = gather_deflate_tiles(*this, t, copies);
  const int threads = corvid_tile_threads(imgdata.options.dng_tile_threads);
  std::vector<float> maxima(packed.size(), 0.0f);
  std::vector<char> broken(packed.size(), 0);
  corvid_for_each_unit((int)packed.size(), threads, [&](int index) {
    checkCancel();
    const deflate_tile_bytes_t& p = packed[(size_t)index];
    const size_t rows = std::min(th, S.raw_height - p.row0), cols = std::min(tw, S.raw_width - p.col0);
    thread_local std::vector<unsigned char> tile;
    thread_local std::vector<float> out;
    tile.resize(tw * th * s * 4);
    out.resize(tw * s);
    size_t inflated = 0;
    // A tile that does not inflate, or inflates to fewer rows than land on
    // the image, is a damaged tile: its rectangle stays cleared.
    if (corvid_inflate(p.data, p.size, tile.data(), tile.size(), &inflated) != Z_OK ||
        inflated < rows * row_bytes) {
      for (size_t r = 0; r < rows; r++)
        std::memset(image + ((p.row0 + r) * S.raw_width + p.col0) * s, 0, cols * s * sizeof(float));
      broken[(size_t)index] = 1;
      return;
    }
    float maximum = 0;
    // Rows of tiles inside the image go straight to their place.
    for (size_t r = 0; r < rows; r++) {
      float* place = image + ((p.row0 + r) * S.raw_width + p.col0) * s;
      float* row = cols == tw ? place : out.data();
      maximum =
          running_max(maximum, corvid_float_predictor_row(tile.data() + r * row_bytes, tw, s, f, b, row));
      if (row != place) std::memcpy(place, row, cols * s * sizeof(float));
    }
    maxima[(size_t)index] = maximum;
  });
  // Each damaged tile counts its data error, in tile order, with the stream
  // at the tile's start; the other tiles stand.
  for (size_t index = 0; index < packed.size(); index++)
    if (broken[index]) {
      internal_data.input->seek(t.tile_offsets[index], SEEK_SET);
      derrorf(t.tile_offsets[index], "DNG float tile %zu: Deflate data not valid", index);
    }
  float maximum = 0;
  for (float m : maxima) maximum = running_max(maximum, m);
  float_dng_publish(image, s, maximum);
}

// ---- uncompressed ----

namespace {

// A band of rows of one tile or strip, converted on its own.
struct float_band_t {
  size_t row0, col0;       // the tile's corner on the image
  size_t first, rows;      // the band's rows within the tile
  const unsigned char* data;  // the tile's first stored row
};

constexpr size_t kFloatBandRows = 64;

}  // namespace

// Tiles or strips whose rows all sit in the stream's memory convert in
// bands of rows straight from there, on the DNG tile threads; the others are
// read a row at a time in order, so a short one counts its data errors as
// it is met.
void Corvid::uncompressed_fp_dng_load_raw() {
  const tiff_ifd_t& ifd = float_dng_ifd();
  const corvid_image_sizes_t& S = imgdata.sizes;
  tile_stripe_data_t t;
  t.init(const_cast<tiff_ifd_t*>(&ifd), S, unpacker_data, unpacker_data.byte_order, internal_data.input);
  const int s = ifd.samples;
  float* image = float_dng_image(t, s);
  check_float_format(ifd);
  const int b = (ifd.bits + 7) / 8;
  const bool little = unpacker_data.byte_order == 0x4949;
  const size_t tw = t.tile_width, th = (size_t)t.tile_height;
  const size_t values = tw * s, row_bytes = values * b;
  Corvid_abstract_datastream* in = internal_data.input;

  std::vector<float_band_t> bands;
  bool in_place = true;
  int index = 0;
  for (size_t row0 = 0; row0 < S.raw_height && in_place; row0 += th)
    for (size_t col0 = 0; col0 < S.raw_width && index < t.tile_count && in_place; col0 += tw, index++) {
      const size_t rows = std::min(th, S.raw_height - row0);
      long long available = 0;
      const unsigned char* data = in->bytes_in_place(t.tile_offsets[index], &available);
      in_place = data && available >= 0 && (unsigned long long)available >= (unsigned long long)rows * row_bytes;
      for (size_t first = 0; first < rows && in_place; first += kFloatBandRows)
        bands.push_back({row0, col0, first, std::min(kFloatBandRows, rows - first), data});
    }

  float maximum = 0;
  if (in_place) {
    std::vector<float> maxima(bands.size(), 0.0f);
    corvid_for_each_unit((int)bands.size(), corvid_tile_threads(imgdata.options.dng_tile_threads), [&](int i) {
      checkCancel();
      const float_band_t& band = bands[(size_t)i];
      const size_t cols = std::min(tw, S.raw_width - band.col0);
      float m = 0;
      for (size_t r = band.first; r < band.first + band.rows; r++)
        m = corvid_plain_float_row(band.data + r * row_bytes, b, little, values, cols * s,
                                   image + ((band.row0 + r) * S.raw_width + band.col0) * s, m);
      maxima[(size_t)i] = m;
    });
    for (float m : maxima) maximum = running_max(maximum, m);
    // The stream stands after the last tile's rows, as after reading them.
    const size_t last_rows = std::min(th, S.raw_height - bands.back().row0);
    in->seek(t.tile_offsets[(size_t)index - 1] + (long long)(last_rows * row_bytes), SEEK_SET);
    float_dng_publish(image, s, maximum);
    return;
  }

  std::vector<unsigned char> row(row_bytes);
  index = 0;
  for (size_t row0 = 0; row0 < S.raw_height; row0 += th)
    for (size_t col0 = 0; col0 < S.raw_width && index < t.tile_count; col0 += tw, index++) {
      checkCancel();
      in->seek(t.tile_offsets[index], SEEK_SET);
      const size_t rows = std::min(th, S.raw_height - row0), cols = std::min(tw, S.raw_width - col0);
      for (size_t r = 0; r < rows; r++) {
        read_or_derror(row.data(), 1, row_bytes);
        maximum = corvid_plain_float_row(row.data(), b, little, values, cols * s,
                                         image + ((row0 + r) * S.raw_width + col0) * s, maximum);
      }
    }
  float_dng_publish(image, s, maximum);
}

// ---- integer copy ----

namespace {

// Values [begin, end) of source scaled and clamped into out: NaN becomes 0,
// values past the 16-bit range (infinities too) 65535. Each chunk is
// converted into a buffer before it is stored, so out may lie over the
// source values before begin, and over the chunk's own.
void float_range_to_int(const float* source, unsigned short* out, size_t begin, size_t end, float scale) {
  constexpr size_t kChunk = 2048;
  unsigned short chunk[kChunk];
  for (size_t i = begin; i < end; i += kChunk) {
    const size_t n = std::min(kChunk, end - i);
    for (size_t k = 0; k < n; k++) {
      const float v = source[i + k] * scale;
      chunk[k] = !(v > 0) ? 0 : v >= 65535.0f ? 65535 : (unsigned short)v;
    }
    std::memcpy(out + i, chunk, n * sizeof(unsigned short));
  }
}

// The integer copy written over the floats of the same block: value i goes
// to bytes [2i, 2i + 2), which held the float of value i / 2. The values
// [x, 2x) only overwrite the floats [x / 2, x), all converted before them,
// so they convert in parallel once the values below x are done.
void floats_to_int_in_place(float* block, size_t n, float scale, int threads) {
  auto* out = reinterpret_cast<unsigned short*>(block);
  size_t x = std::min<size_t>(n, 1 << 16);
  float_range_to_int(block, out, 0, x, scale);
  for (; x < n; x *= 2) {
    const size_t end = std::min(n, 2 * x);
    const int bands = (int)std::max<size_t>(1, std::min<size_t>((size_t)threads * 2, (end - x) >> 15));
    corvid_for_each_unit(bands, threads, [&](int band) {
      float_range_to_int(block, out, x + (end - x) * band / bands, x + (end - x) * (band + 1) / bands, scale);
    });
  }
}

}  // namespace

void Corvid::convertFloatToInt(float dmin, float dmax, float dtarget) {
  corvid_raw_buffers_t& R = imgdata.raw;
  float* source = R.float_image    ? R.float_image
                  : R.float3_image ? &R.float3_image[0][0]
                  : R.float4_image ? &R.float4_image[0][0]
                                   : nullptr;
  if (!source) return;
  const int samples = R.float_image ? 1 : R.float3_image ? 3 : 4;
  corvid_image_sizes_t& S = imgdata.sizes;
  const size_t n = (size_t)S.raw_width * S.raw_height * samples;
  corvid_colordata_t& C = imgdata.color;
  float level = std::max((float)std::max(C.maximum, 1u), C.float_maximum);
  if (!(level >= 1.0f)) level = 1.0f;
  float scale = 1;
  if (level < dmin || level > dmax) {
    scale = dtarget / level;
    C.float_norm = scale;
    C.maximum = (unsigned)dtarget;
    C.black = (unsigned)(C.black * scale);
    for (int i = 0; i < 4104; i++)
      if (i != 4 && i != 5) C.black_table[i] = (unsigned)(C.black_table[i] * scale);
  } else {
    C.float_norm = 0;
  }
  const int threads = corvid_tile_threads(imgdata.options.dng_tile_threads);
  unsigned short* out;
  if (source == R.raw_alloc) {
    // The floats are the raw buffer: the integers take their place in it.
    floats_to_int_in_place(source, n, scale, threads);
    out = reinterpret_cast<unsigned short*>(source);
  } else {
    // Bands of rows convert on their own, on the DNG tile threads.
    corvid_block<unsigned short> block(*this, n, corvid_uncleared);
    out = block.get();
    const size_t row_values = (size_t)S.raw_width * samples;
    const int bands = (int)std::min<size_t>(S.raw_height, 64);
    corvid_for_each_unit(bands, threads, [&](int band) {
      float_range_to_int(source, out, S.raw_height * (size_t)band / bands * row_values,
                         S.raw_height * (size_t)(band + 1) / bands * row_values, scale);
    });
    void* old = R.raw_alloc;
    R.raw_alloc = block.release();  // the object owns the integers from here
    corvid_drop(*this, old);
  }
  S.raw_pitch = S.raw_width * 2u * (unsigned)samples;
  R.raw_image = samples == 1 ? out : nullptr;
  R.color3_image = samples == 3 ? reinterpret_cast<unsigned short(*)[3]>(out) : nullptr;
  R.color4_image = samples == 4 ? reinterpret_cast<unsigned short(*)[4]>(out) : nullptr;
  R.float_image = nullptr;
  R.float3_image = nullptr;
  R.float4_image = nullptr;
}

int Corvid::is_floating_point() {
  const int index = find_ifd_by_offset(unpacker_data.data_offset);
  return index >= 0 && ifds[index].sample_format == 3;
}

bool Corvid::have_fpdata() {
  return imgdata.raw.float_image || imgdata.raw.float3_image || imgdata.raw.float4_image;
}
