#include "decode/png_direct.h"

#include <emmintrin.h>
#include <libdeflate.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "decode/unaligned_data.h"

namespace {
namespace png_direct {

// Larger inflated images take libpng's row-by-row road, which needs no
// buffer of the whole image.
constexpr uint64_t kMaxInflated = uint64_t(1) << 30;
constexpr uint32_t kMaxChunk = 0x7FFFFFFF;
// Chunks after the image data up to this length are within every limit
// libpng sets on chunks, and EXIF chunks within the reader's own.
constexpr uint32_t kMaxTrailingChunk = 999999;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<uint8_t, FreeDeleter>;

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

struct ChunkHeader {
  uint32_t length = 0;
  uint8_t name[4] = {};
  bool is(const char* type) const { return std::memcmp(name, type, 4) == 0; }
  // libpng refuses a chunk whose type is not four ASCII letters.
  bool wellNamed() const {
    for (uint8_t c : name)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
  }
};

bool readHeader(std::FILE* file, ChunkHeader& header) {
  uint8_t bytes[8];
  if (std::fread(bytes, 1, 8, file) != 8) return false;
  header.length = be32(bytes);
  std::memcpy(header.name, bytes + 4, 4);
  return header.length <= kMaxChunk;
}

// Reads a chunk's data to `out` and checks its CRC.
bool readChecked(std::FILE* file, const ChunkHeader& header, uint8_t* out) {
  uint8_t crcBytes[4];
  if (header.length && std::fread(out, 1, header.length, file) != header.length) return false;
  if (std::fread(crcBytes, 1, 4, file) != 4) return false;
  const uint32_t crc = libdeflate_crc32(libdeflate_crc32(0, header.name, 4), out, header.length);
  return crc == be32(crcBytes);
}

// The chunks between the image data and the end chunk, as libpng's end read
// sees them: the one EXIF chunk kept, other ancillary chunks passed over.
// False for anything libpng would judge differently from a clean file.
bool readTrailingChunks(std::FILE* file, ChunkHeader header, QByteArray& exif) {
  bool exifSeen = false;
  for (;;) {
    if (header.is("IEND")) {
      uint8_t none = 0;
      return header.length == 0 && readChecked(file, header, &none);
    }
    // A critical chunk (image data among them), a badly named one or one
    // large enough for libpng's chunk limit.
    if (!(header.name[0] & 0x20) || !header.wellNamed() || header.length > kMaxTrailingChunk) return false;
    if (header.is("eXIf")) {
      if (exifSeen || header.length < 2) return false;
      exifSeen = true;
      exif.resize(int(header.length));
      if (!readChecked(file, header, reinterpret_cast<uint8_t*>(exif.data()))) return false;
      const char order = exif[0];
      if ((order != 'M' && order != 'I') || exif[1] != order) return false;
    } else if (std::fseek(file, long(header.length) + 4, SEEK_CUR) != 0) {
      return false;
    }
    if (!readHeader(file, header)) return false;
  }
}

// The image data chunks gathered into one zlib stream; `header` comes back
// holding the first chunk after them.
// libpng refuses an image data chunk longer than its limit, which is never
// below the inflated image's size: such a chunk is left to it.
bool gatherImageData(std::FILE* file, uint64_t room, uint64_t inflatedBytes, Buffer& stream, size_t& streamBytes,
                     ChunkHeader& header) {
  stream.reset(static_cast<uint8_t*>(std::malloc(room ? room : 1)));
  if (!stream) return false;
  streamBytes = 0;
  do {
    if (header.length > room - streamBytes || header.length > inflatedBytes) return false;
    if (!readChecked(file, header, stream.get() + streamBytes)) return false;
    streamBytes += header.length;
    if (!readHeader(file, header)) return false;
  } while (header.is("IDAT"));
  return true;
}

// Pixel loads and stores of Bpp bytes (1 to 8) into the low lanes of a
// register, through whole-word moves: byte-wise copies through memory would
// stall every pixel on store forwarding.
template <typename T>
inline T loadWord(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename T>
inline void storeWord(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}
template <int Bpp>
inline __m128i loadPixel(const uint8_t* p) {
  uint64_t v;
  if constexpr (Bpp == 1) v = p[0];
  else if constexpr (Bpp == 2) v = loadWord<uint16_t>(p);
  else if constexpr (Bpp == 3) v = loadWord<uint16_t>(p) | uint32_t(p[2]) << 16;
  else if constexpr (Bpp == 4) v = loadWord<uint32_t>(p);
  else if constexpr (Bpp == 6) v = loadWord<uint32_t>(p) | uint64_t(loadWord<uint16_t>(p + 4)) << 32;
  else v = loadWord<uint64_t>(p);
  return _mm_cvtsi64_si128(int64_t(v));
}
template <int Bpp>
inline void storePixel(uint8_t* p, __m128i pixel) {
  const uint64_t v = uint64_t(_mm_cvtsi128_si64(pixel));
  if constexpr (Bpp == 1) p[0] = uint8_t(v);
  else if constexpr (Bpp == 2) storeWord(p, uint16_t(v));
  else if constexpr (Bpp == 3) storeWord(p, uint16_t(v)), p[2] = uint8_t(v >> 16);
  else if constexpr (Bpp == 4) storeWord(p, uint32_t(v));
  else if constexpr (Bpp == 6) storeWord(p, uint32_t(v)), storeWord(p + 4, uint16_t(v >> 32));
  else storeWord(p, v);
}

inline __m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// Undoes one row's filter from `in` to `out`; `prev` is the previous row
// unfiltered (zeros above the first row). False for an unknown filter type.
template <int Bpp>
bool unfilterRow(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* prev, size_t bytes) {
  switch (filter) {
    case 0:
      std::memcpy(out, in, bytes);
      return true;
    case 1: {
      __m128i a = _mm_setzero_si128();
      for (size_t i = 0; i < bytes; i += Bpp) {
        a = _mm_add_epi8(a, loadPixel<Bpp>(in + i));
        storePixel<Bpp>(out + i, a);
      }
      return true;
    }
    case 2:
      for (size_t i = 0; i < bytes; i++) out[i] = uint8_t(in[i] + prev[i]);
      return true;
    case 3: {
      const __m128i one = _mm_set1_epi8(1);
      __m128i a = _mm_setzero_si128();
      for (size_t i = 0; i < bytes; i += Bpp) {
        const __m128i b = loadPixel<Bpp>(prev + i);
        // The rounded-up average less the rounding: (a + b) >> 1 per byte.
        const __m128i average = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(loadPixel<Bpp>(in + i), average);
        storePixel<Bpp>(out + i, a);
      }
      return true;
    }
    case 4: {
      const __m128i zero = _mm_setzero_si128();
      __m128i a = zero, c = zero;
      for (size_t i = 0; i < bytes; i += Bpp) {
        const __m128i b = _mm_unpacklo_epi8(loadPixel<Bpp>(prev + i), zero);
        const __m128i toB = _mm_sub_epi16(b, c), toA = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(toB), pb = abs16(toA), pc = abs16(_mm_add_epi16(toB, toA));
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        // Ties favour a, then b, then c.
        const __m128i isA = _mm_cmpeq_epi16(smallest, pa), isB = _mm_cmpeq_epi16(smallest, pb);
        __m128i nearest = _mm_or_si128(_mm_and_si128(isB, b), _mm_andnot_si128(isB, c));
        nearest = _mm_or_si128(_mm_and_si128(isA, a), _mm_andnot_si128(isA, nearest));
        const __m128i x = _mm_add_epi8(loadPixel<Bpp>(in + i), _mm_packus_epi16(nearest, nearest));
        storePixel<Bpp>(out + i, x);
        a = _mm_unpacklo_epi8(x, zero);
        c = b;
      }
      return true;
    }
    default:
      return false;
  }
}

using UnfilterFn = bool (*)(uint8_t, const uint8_t*, uint8_t*, const uint8_t*, size_t);

UnfilterFn unfilterFor(int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1: return unfilterRow<1>;
    case 2: return unfilterRow<2>;
    case 3: return unfilterRow<3>;
    case 4: return unfilterRow<4>;
    case 6: return unfilterRow<6>;
    case 8: return unfilterRow<8>;
    default: return nullptr;
  }
}

// A 16-bit sample to 8 bits as libpng scales it: the nearest value.
inline uint8_t scale16(const uint8_t* p) {
  const int32_t high = p[0];
  return uint8_t(high + ((((int32_t(p[1]) - high + 128) * 65535)) >> 24));
}

// One unfiltered row to four bytes a pixel: grey spread over the three
// colours, red and blue swapped for BGR, an opaque alpha where none is stored.
template <int Channels, bool Sixteen, bool Bgr>
void convertRow(const uint8_t* in, uint8_t* out, quint32 width) {
  constexpr int step = Sixteen ? 2 : 1;
  auto sample = [](const uint8_t* p) { return Sixteen ? scale16(p) : p[0]; };
  for (quint32 x = 0; x < width; x++, in += Channels * step, out += 4) {
    if (Channels <= 2) {
      const uint8_t grey = sample(in);
      out[0] = out[1] = out[2] = grey;
      out[3] = Channels == 2 ? sample(in + step) : 0xFF;
    } else {
      const uint8_t r = sample(in), g = sample(in + step), b = sample(in + 2 * step);
      out[0] = Bgr ? b : r;
      out[1] = g;
      out[2] = Bgr ? r : b;
      out[3] = Channels == 4 ? sample(in + 3 * step) : 0xFF;
    }
  }
}

using ConvertFn = void (*)(const uint8_t*, uint8_t*, quint32);

template <int Channels>
ConvertFn convertFor(bool sixteen, bool bgr) {
  if (sixteen) return bgr ? convertRow<Channels, true, true> : convertRow<Channels, true, false>;
  return bgr ? convertRow<Channels, false, true> : convertRow<Channels, false, false>;
}

int channelsOf(int colorType) {
  switch (colorType) {
    case 0: return 1;
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

ConvertFn converterFor(int channels, bool sixteen, bool bgr) {
  switch (channels) {
    case 1: return convertFor<1>(sixteen, false);
    case 2: return convertFor<2>(sixteen, false);
    case 3: return convertFor<3>(sixteen, bgr);
    default: return convertFor<4>(sixteen, bgr);
  }
}

// Where the inflated rows go: the end of the bitmap's own block when the
// converted rows, written from its start, never reach a row not yet read
// (the 8-bit forms), else a block of their own in `spare`.
uint8_t* inflatedRows(unaligned_data_t& bitmap, size_t rowBytes, uint64_t inflatedBytes, quint32 width,
                      quint32 height, Buffer& spare) {
  const uint64_t room = bitmap.capacity - uint64_t(bitmap.data - static_cast<uint8_t*>(bitmap.memory));
  if (room >= inflatedBytes) {
    const uint64_t base = room - inflatedBytes;
    // Row y's pixels end at y * pitch + 4 * width; row y + 1's data starts at
    // base + (y + 1) * (rowBytes + 1). Both are straight lines in y: checking
    // the first and last rows checks all.
    auto clear = [&](uint64_t y) {
      return y * uint64_t(bitmap.pitch) + 4 * uint64_t(width) <= base + (y + 1) * (rowBytes + 1);
    };
    if (clear(0) && clear(height - 1)) return bitmap.data + base;
  }
  spare.reset(static_cast<uint8_t*>(std::malloc(size_t(inflatedBytes))));
  return spare.get();
}

size_t rowBytesOf(const PngDirectImage& image) {
  return size_t(image.width) * size_t(channelsOf(image.colorType) * image.bitDepth / 8);
}

// The image's rows as inflated: each row's bytes after its filter byte.
uint64_t inflatedBytesOf(const PngDirectImage& image) { return uint64_t(image.height) * (rowBytesOf(image) + 1); }

bool inflateAndConvert(const PngDirectImage& image, const uint8_t* stream, size_t streamBytes,
                       unaligned_data_t& bitmap) {
  const int channels = channelsOf(image.colorType);
  const int bytesPerPixel = channels * image.bitDepth / 8;
  const size_t rowBytes = rowBytesOf(image);
  const uint64_t inflatedBytes = inflatedBytesOf(image);
  if (inflatedBytes > kMaxInflated) return false;
  Buffer spare;
  const uint8_t* rows = inflatedRows(bitmap, rowBytes, inflatedBytes, image.width, image.height, spare);
  std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  if (!rows || !inflater) return false;
  size_t consumed = 0;
  // The whole stream must give exactly the image and end where the data ends.
  if (libdeflate_zlib_decompress_ex(inflater.get(), stream, streamBytes, const_cast<uint8_t*>(rows),
                                    size_t(inflatedBytes), &consumed, nullptr) != LIBDEFLATE_SUCCESS ||
      consumed != streamBytes)
    return false;
  const UnfilterFn unfilter = unfilterFor(bytesPerPixel);
  const ConvertFn convert = converterFor(channels, image.bitDepth == 16, image.bgr);
  // Each row is unfiltered into one of two rows of its own (the other keeps
  // the row above), since converting may overwrite the inflated rows behind it.
  std::vector<uint8_t> unfiltered(2 * rowBytes, 0);
  uint8_t* prev = unfiltered.data();
  uint8_t* current = prev + rowBytes;
  for (quint32 y = 0; y < image.height; y++, rows += rowBytes + 1) {
    if (!unfilter(rows[0], rows + 1, current, prev, rowBytes)) return false;
    convert(current, bitmap.data + qint64(y) * bitmap.pitch, image.width);
    std::swap(prev, current);
  }
  return true;
}

}  // namespace png_direct
}  // namespace

bool pngDirectApplies(const PngDirectImage& image, bool interlaced, bool transparency, bool background) {
  return !interlaced && !transparency && !background && (image.bitDepth == 8 || image.bitDepth == 16) &&
         png_direct::channelsOf(image.colorType) > 0 && image.width > 0 && image.height > 0;
}

bool pngReadDirect(std::FILE* file, const PngDirectImage& image, unaligned_data_t& bitmap,
                   QByteArray& trailingExif) {
  const long resume = std::ftell(file);
  struct stat info {};
  if (resume < 8 || fstat(fileno(file), &info) != 0 || info.st_size < resume) return false;
  bool done = false;
  if (std::fseek(file, resume - 8, SEEK_SET) == 0) {
    png_direct::ChunkHeader header;
    png_direct::Buffer stream;
    size_t streamBytes = 0;
    done = png_direct::readHeader(file, header) && header.is("IDAT") &&
           png_direct::gatherImageData(file, uint64_t(info.st_size - resume), png_direct::inflatedBytesOf(image),
                                       stream, streamBytes, header) &&
           png_direct::inflateAndConvert(image, stream.get(), streamBytes, bitmap) &&
           (!image.wantTrailingExif || png_direct::readTrailingChunks(file, header, trailingExif));
  }
  if (done) return true;
  trailingExif.clear();
  std::clearerr(file);
  std::fseek(file, resume, SEEK_SET);
  return false;
}
