/*
 * Converts decoded YCbCr pictures to RGB or RGBA and places them as tiles in one bitmap. There are
 * two ways in: heif_tile_sink_t converts pictures as decoders hand them over, into a bitmap
 * prepared beforehand, while de265array_to_rgbimage takes a finished request, prepares the bitmap
 * and places all its pictures. Both go through convert_tile, which checks the planes, fixes the
 * tile's constants in a TileJob and runs the rows. The flag named cancel works as a run flag:
 * nonzero means go on, and zero makes the remaining rows be skipped and the tile count as failed.
 */
#include "decode/heif_tile_assembly.h"

#include <algorithm>
#include <emmintrin.h>

#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#pragma push_macro("emit")
#undef emit
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>
#pragma pop_macro("emit")

#include "decode/heif_colorprofile.h"
#include "decode/kmo_de265_request.h"
#include "decode/unaligned_data.h"
#include "decode/ycbcr_coefficients.h"

namespace {

// Rows per parallel block; a tile of 256 rows or fewer stays on the calling thread.
constexpr int kRowGrain = 256;

// Everything one tile's rows need.
struct TileJob {
  const kmo_h265_picture_view* picture;
  unaligned_data_t* bitmap;
  // x and y place the tile in the bitmap; rows and columns are already cut to what fits there, so
  // the row code does no bounds checks of its own.
  int x, y, rows, columns;
  int depth, hSub, vSub, channels, outBytes;
  bool matrixZero, fullRange;
  bool vector;  // four columns at a time where a vector kernel exists
  ycbcr_coefficients_t k;
  float lumaOffset, lumaScale, chromaScale, gbrFactor, gbrOffset, outScale, outMax, sampleMax, mid;
};

// x rounded to the nearest whole number, halves to even, as std::nearbyint
// does in the default rounding mode, for 0 <= x < 2^22: adding 1.5 * 2^23
// leaves no fraction bits, so the sum is rounded by the addition itself.
// Inline where the library call is not (the call took a third of the
// conversion). Exact float arithmetic keeps the two steps apart.
inline float roundHalfEven(float x) {
  constexpr float kShifter = 12582912.0f;  // 1.5 * 2^23
  // 2.5 gives 2 and 3.5 gives 4; the largest value passed is outMax, at most 65535.
  return (x + kShifter) - kShifter;
}

// The stride counts bytes, not samples, so it is applied before the cast.
template <typename Sample>
const Sample* planeRow(const kmo_h265_picture_view& p, int plane, int row) {
  return reinterpret_cast<const Sample*>(p.plane[plane] + size_t(row) * size_t(p.stride[plane]));
}

// One output row: the chroma column is the luma column shifted by the
// horizontal subsampling (1 or 2 columns a chroma sample).
template <typename Sample, typename Out, bool MatrixZero, int Channels>
void convertRowOf(const TileJob& j, int r, int from = 0) {
  const kmo_h265_picture_view& p = *j.picture;
  Out* out = reinterpret_cast<Out*>(j.bitmap->data + size_t(j.y + r) * size_t(j.bitmap->pitch)) + size_t(j.x) * Channels;
  const int cr = r / j.vSub;
  const Sample* lumaRow = planeRow<Sample>(p, 0, r);
  const Sample* cbRow = planeRow<Sample>(p, 1, cr);
  const Sample* crRow = planeRow<Sample>(p, 2, cr);
  const int shift = j.hSub == 2 ? 1 : 0;
  const float sampleMax = j.sampleMax, outScale = j.outScale, outMax = j.outMax;
  out += size_t(from) * Channels;
  for (int c = from; c < j.columns; ++c) {
    const float Y = float(lumaRow[c]);
    const float Cb = float(cbRow[c >> shift]);
    const float Cr = float(crRow[c >> shift]);
    float rgb[3];
    if (MatrixZero) {
      // With matrix 0 the three planes hold green, blue and red in that order, so there is no
      // matrix step, just a scale and an offset.
      rgb[0] = Cr * j.gbrFactor + j.gbrOffset;
      rgb[1] = Y * j.gbrFactor + j.gbrOffset;
      rgb[2] = Cb * j.gbrFactor + j.gbrOffset;
    } else {
      // Limited-range 8-bit luma 235 becomes 219 * 1.1689, about 255.99; with neutral chroma the
      // clamp below brings it to 255.
      const float y = (Y + j.lumaOffset) * j.lumaScale;
      const float cb = (Cb - j.mid) * j.chromaScale;
      const float crv = (Cr - j.mid) * j.chromaScale;
      rgb[0] = y + j.k.r_cr * crv;
      rgb[1] = y + j.k.g_cb * cb + j.k.g_cr * crv;
      rgb[2] = y + j.k.b_cb * cb;
    }
    for (int ch = 0; ch < 3; ++ch) {
      // The second clamp matters when the depth is reduced: 10-bit 1023 * 0.25 is 255.75, which
      // would round to 256 and not fit a byte.
      const float limited = std::clamp(rgb[ch], 0.0f, sampleMax) * outScale;
      out[ch] = Out(roundHalfEven(std::clamp(limited, 0.0f, outMax)));
    }
    if (Channels == 4) out[3] = Out(outMax);
    out += Channels;
  }
}

// Four columns at a time of an 8-bit picture with a matrix to 8-bit RGBA,
// the same single-precision steps as convertRowOf in the same order, four
// lanes wide; the columns past the last whole four are left to the caller.
// Returns the columns written.
int convertRowRgba8Vector(const TileJob& j, int r) {
  const kmo_h265_picture_view& p = *j.picture;
  uint8_t* out = j.bitmap->data + size_t(j.y + r) * size_t(j.bitmap->pitch) + size_t(j.x) * 4;
  const int cr = r / j.vSub;
  const uint8_t* lumaRow = planeRow<uint8_t>(p, 0, r);
  const uint8_t* cbRow = planeRow<uint8_t>(p, 1, cr);
  const uint8_t* crRow = planeRow<uint8_t>(p, 2, cr);
  const __m128 lumaOffset = _mm_set1_ps(j.lumaOffset), lumaScale = _mm_set1_ps(j.lumaScale);
  const __m128 mid = _mm_set1_ps(j.mid), chromaScale = _mm_set1_ps(j.chromaScale);
  const __m128 rCr = _mm_set1_ps(j.k.r_cr), gCb = _mm_set1_ps(j.k.g_cb), gCr = _mm_set1_ps(j.k.g_cr);
  const __m128 bCb = _mm_set1_ps(j.k.b_cb);
  const __m128 zero = _mm_setzero_ps(), sampleMax = _mm_set1_ps(j.sampleMax);
  const __m128 outScale = _mm_set1_ps(j.outScale), outMax = _mm_set1_ps(j.outMax);
  const __m128 shifter = _mm_set1_ps(12582912.0f);
  // Alpha takes the top byte of each little-endian lane, which puts R, G, B, A in memory order.
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  const __m128i zeroI = _mm_setzero_si128();
  auto channel = [&](__m128 v) {
    const __m128 limited = _mm_mul_ps(_mm_min_ps(_mm_max_ps(v, zero), sampleMax), outScale);
    const __m128 rounded = _mm_sub_ps(_mm_add_ps(_mm_min_ps(_mm_max_ps(limited, zero), outMax), shifter), shifter);
    return _mm_cvttps_epi32(rounded);
  };
  // Rounds down to a multiple of four: 10 columns give 8, leaving 2 for convertRowOf.
  const int whole = j.columns & ~3;
  for (int c = 0; c < whole; c += 4) {
    int32_t four;
    std::memcpy(&four, lumaRow + c, 4);
    const __m128i luma = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zeroI), zeroI);
    __m128i cbI, crI;
    if (j.hSub == 2) {
      // c is a multiple of four, so h is even: c = 4 gives h = 2, and the four pixels use chroma
      // samples 2, 2, 3, 3. The arguments run from the highest lane down.
      const int h = c >> 1;
      cbI = _mm_set_epi32(cbRow[h + 1], cbRow[h + 1], cbRow[h], cbRow[h]);
      crI = _mm_set_epi32(crRow[h + 1], crRow[h + 1], crRow[h], crRow[h]);
    } else {
      cbI = _mm_set_epi32(cbRow[c + 3], cbRow[c + 2], cbRow[c + 1], cbRow[c]);
      crI = _mm_set_epi32(crRow[c + 3], crRow[c + 2], crRow[c + 1], crRow[c]);
    }
    const __m128 y = _mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(luma), lumaOffset), lumaScale);
    const __m128 cb = _mm_mul_ps(_mm_sub_ps(_mm_cvtepi32_ps(cbI), mid), chromaScale);
    const __m128 crv = _mm_mul_ps(_mm_sub_ps(_mm_cvtepi32_ps(crI), mid), chromaScale);
    const __m128i red = channel(_mm_add_ps(y, _mm_mul_ps(rCr, crv)));
    const __m128i green = channel(_mm_add_ps(_mm_add_ps(y, _mm_mul_ps(gCb, cb)), _mm_mul_ps(gCr, crv)));
    const __m128i blue = channel(_mm_add_ps(y, _mm_mul_ps(bCb, cb)));
    const __m128i pixels =
        _mm_or_si128(_mm_or_si128(red, _mm_slli_epi32(green, 8)), _mm_or_si128(_mm_slli_epi32(blue, 16), alpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(c) * 4), pixels);
  }
  return whole;
}

// Picks the kernel once per row, so the matrix and channel tests are compile-time constants inside
// the pixel loop. convertRowOf finishes the columns the vector kernel leaves.
template <typename Sample, typename Out>
void convertRow(const TileJob& j, int r) {
  if constexpr (std::is_same_v<Sample, uint8_t> && std::is_same_v<Out, uint8_t>) {
    if (j.vector && !j.matrixZero && j.channels == 4) {
      const int done = convertRowRgba8Vector(j, r);
      if (done < j.columns) convertRowOf<Sample, Out, false, 4>(j, r, done);
      return;
    }
  }
  if (j.matrixZero)
    j.channels == 4 ? convertRowOf<Sample, Out, true, 4>(j, r) : convertRowOf<Sample, Out, true, 3>(j, r);
  else
    j.channels == 4 ? convertRowOf<Sample, Out, false, 4>(j, r) : convertRowOf<Sample, Out, false, 3>(j, r);
}

// Returns 1 when the run flag is still set after the rows, else 0, so a tile cut short by a
// cleared flag is not counted as converted.
template <typename Sample, typename Out>
int runRows(const TileJob& j, const std::atomic<int>& cancel, bool parallelRows) {
  auto rows = [&](int from, int to) {
    for (int r = from; r < to; ++r)
      if (cancel.load(std::memory_order_relaxed)) convertRow<Sample, Out>(j, r);
  };
  if (parallelRows && j.rows > kRowGrain) {
    // Each block of rows hands its work back through this counter: its
    // release and the acquire below order the workers' reads of the picture
    // and writes of the bitmap before anything the caller does next.
    std::atomic<int> rowsHandedBack{0};
    tbb::task_group group;
    group.run_and_wait([&] {
      tbb::parallel_for(tbb::blocked_range<int>(0, j.rows, kRowGrain), [&](const tbb::blocked_range<int>& range) {
        rows(range.begin(), range.end());
        rowsHandedBack.fetch_add(range.size(), std::memory_order_release);
      });
    });
    rowsHandedBack.load(std::memory_order_acquire);
  } else {
    rows(0, j.rows);
  }
  return cancel.load() != 0 ? 1 : 0;
}

// The plane geometry the converter relies on.
bool planesHold(const kmo_h265_picture_view& p, int bytes, int hSub, int vSub) {
  for (int c = 0; c < 3; ++c) {
    // Chroma sizes round up: 5 luma columns with hSub 2 need (5 + 1) / 2 = 3 chroma columns.
    const int w = c == 0 ? p.width[0] : (p.width[0] + hSub - 1) / hSub;
    const int h = c == 0 ? p.height[0] : (p.height[0] + vSub - 1) / vSub;
    // A null plane, a stride shorter than a row or too few bytes is refused here, since the row
    // code reads without checks.
    if (p.width[c] < w || p.height[c] < h || p.stride[c] < w * bytes || !p.plane[c] ||
        p.planeBytes[c] < size_t(p.stride[c]) * size_t(h))
      return false;
  }
  return true;
}

// Pixel sizes by grid column and row; -1 until the first picture sets one.
struct Placement {
  std::vector<int> columnWidth, rowHeight;
};

}  // namespace

// The view borrows the planes, so the picture must stay unchanged while it is in use. An empty
// plane becomes null, which planesHold turns down.
kmo_h265_picture_view h265_view_of(const kmo_h265_picture& picture) {
  kmo_h265_picture_view view;
  view.userData = picture.userData;
  view.chromaFormat = picture.chromaFormat;
  for (int c = 0; c < 3; ++c) {
    view.width[c] = picture.width[c];
    view.height[c] = picture.height[c];
    view.bits[c] = picture.bits[c];
    view.stride[c] = picture.stride[c];
    view.plane[c] = picture.plane[c].empty() ? nullptr : picture.plane[c].data();
    view.planeBytes[c] = picture.plane[c].size();
  }
  return view;
}

int convert_tile(const kmo_h265_picture& picture, const std::atomic<int>& cancel, unaligned_data_t& bitmap, int x,
                 int y, const heif_colorprofile_t& profile, int flags) {
  return convert_tile(h265_view_of(picture), cancel, bitmap, x, y, profile, flags);
}

// Returns 1 for a finished tile and 0 for one it cannot convert or was told to stop, so callers
// can add up the results. The bitmap must have been prepared with the same RGBA flag, as its bytes
// per pixel give the channel size.
int convert_tile(const kmo_h265_picture_view& p, const std::atomic<int>& cancel, unaligned_data_t& bitmap, int x,
                 int y, const heif_colorprofile_t& profile, int flags) {
  // A monochrome picture has no chroma planes; a picture of mixed depths
  // cannot be converted with one set of constants.
  if (p.chromaFormat == 0 || p.bits[0] != p.bits[1] || p.bits[0] != p.bits[2]) return 0;
  TileJob j;
  j.picture = &p;
  j.bitmap = &bitmap;
  j.x = x;
  j.y = y;
  j.depth = p.bits[0];
  if (j.depth < 8 || j.depth > 16) return 0;
  j.hSub = chroma_h_subsampling(p.chromaFormat);
  j.vSub = chroma_v_subsampling(p.chromaFormat);
  const int sampleBytes = j.depth > 8 ? 2 : 1;
  if (!planesHold(p, sampleBytes, j.hSub, j.vSub)) return 0;
  // Edge tiles are cut to the bitmap: at x 512 in a bitmap 1000 wide, a 512-wide tile gives 488
  // columns. A tile wholly outside has none and still counts as done.
  j.rows = std::max(0, std::min(bitmap.height - y, p.height[0]));
  j.columns = std::max(0, std::min(bitmap.width - x, p.width[0]));
  j.channels = flags & HEIF_DECODE_RGBA ? 4 : 3;
  j.outBytes = bitmap.bytesPerPixel / j.channels;
  j.mid = float(1 << (j.depth - 1));
  j.sampleMax = float((1 << j.depth) - 1);
  int matrix = 2;
  j.fullRange = true;
  if (profile.isNclx()) {
    matrix = profile.matrix;
    j.fullRange = profile.fullRange;
    j.k = get_YCbCr_to_RGB_coefficients(matrix, profile.primaries);
    if (!std::isfinite(j.k.r_cr) || !std::isfinite(j.k.g_cb) || !std::isfinite(j.k.g_cr) || !std::isfinite(j.k.b_cb))
      return 0;
  }
  j.matrixZero = matrix == 0;
  j.vector = !(flags & HEIF_DECODE_PLAIN_ROWS);
  // Limited-range offsets are 8-bit values scaled to the sample depth.
  const float depthScale = float(1 << (j.depth - 8));
  j.lumaOffset = j.fullRange ? 0.0f : -16.0f * depthScale;
  j.lumaScale = j.fullRange ? 1.0f : 1.1689f;
  j.chromaScale = j.fullRange ? 1.0f : 1.1429f;
  j.gbrFactor = j.fullRange ? 1.0f : 0.85546875f;
  j.gbrOffset = j.fullRange ? 0.0f : 16.0f * depthScale;
  j.outMax = j.outBytes == 2 ? 65535.0f : 255.0f;
  // A power of two: 10-bit samples are multiplied by 0.25 for 8-bit channels and by 64 for 16-bit
  // ones, where 1023 becomes 65472.
  j.outScale = std::ldexp(1.0f, (j.outBytes == 2 ? 16 : 8) - j.depth);
  // 8-bit samples only ever make 8-bit channels.
  if (sampleBytes == 1 && j.outBytes != 1) return 0;
  const bool parallelRows = (flags & HEIF_DECODE_PARALLEL_TILES) && (flags & HEIF_DECODE_PARALLEL_ROWS);
  if (sampleBytes == 1) return runRows<uint8_t, uint8_t>(j, cancel, parallelRows);
  if (j.outBytes == 2) return runRows<uint16_t, uint16_t>(j, cancel, parallelRows);
  return runRows<uint16_t, uint8_t>(j, cancel, parallelRows);
}

bool prepare_grid_bitmap(const HEIF::Grid& grid, int depth, int flags, unaligned_data_t& bitmap) {
  if (grid.outputWidth == 0 || grid.outputHeight == 0 || grid.outputWidth > 0x7FFFFFF || grid.outputHeight > 0x7FFFFFF)
    return false;
  const int channelBytes = depth > 8 && (flags & HEIF_DECODE_16BIT) ? 2 : 1;
  const int channels = flags & HEIF_DECODE_RGBA ? 4 : 3;
  bitmap.width = int(grid.outputWidth);
  bitmap.height = int(grid.outputHeight);
  bitmap.bytesPerPixel = channels * channelBytes;
  // Rounds up to a multiple of 32 pixels with at least one spare: 1000 gives 1024, and 64 gives
  // 96.
  const qint64 pitch = qint64((bitmap.width + 32) / 32 * 32) * bitmap.bytesPerPixel;
  if (pitch > 0x7FFFFFFF - 64) return false;
  // RGBA rows 1024 pixels long take 4096 bytes and become 4160, so successive rows do not start at
  // the same offset in a 4096-byte page.
  bitmap.pitch = int(pitch % 4096 == 0 ? pitch + 64 : pitch);
  bitmap.scale = 1.0f;
  return bitmap.ensureCapacity();
}

// Fills the strip right of the tiles and the rows below them, which the conversion did not write.
// With a 1000 x 700 bitmap covered to 1024 x 512, the strip is empty and rows 512 to 699 are
// filled whole.
void clear_uncovered(unaligned_data_t& bitmap, int coveredWidth, int coveredHeight, int flags) {
  const int channels = flags & HEIF_DECODE_RGBA ? 4 : 3;
  const int channelBytes = bitmap.bytesPerPixel / channels;
  const int fromX = std::clamp(coveredWidth, 0, bitmap.width), belowY = std::clamp(coveredHeight, 0, bitmap.height);
  if (fromX == bitmap.width && belowY == bitmap.height) return;
  // Black, opaque where there is an alpha channel.
  std::vector<uint8_t> black(size_t(bitmap.bytesPerPixel), 0);
  if (channels == 4) std::fill(black.end() - channelBytes, black.end(), uint8_t(0xFF));
  for (int y = 0; y < bitmap.height; ++y) {
    uint8_t* row = bitmap.data + size_t(y) * size_t(bitmap.pitch);
    for (int x = y < belowY ? fromX : 0; x < bitmap.width; ++x)
      std::memcpy(row + size_t(x) * size_t(bitmap.bytesPerPixel), black.data(), black.size());
  }
}

heif_tile_sink_t::heif_tile_sink_t(const HEIF::Grid& grid, int tileWidth, int tileHeight, unaligned_data_t& bitmap,
                                   const heif_colorprofile_t& profile, int flags, const std::atomic<int>& run)
    : columns_(int(grid.columns)),
      cells_(int(uint64_t(grid.columns) * grid.rows)),
      tileWidth_(tileWidth),
      tileHeight_(tileHeight),
      bitmap_(bitmap),
      profile_(profile),
      // Each tile on the thread that decoded it, its rows in turn.
      flags_(flags & ~(HEIF_DECODE_PARALLEL_TILES | HEIF_DECODE_PARALLEL_ROWS)),
      run_(run),
      taken_(new std::atomic<bool>[size_t(cells_)]) {
  // new[] alone need not set the flags. Relaxed stores will do, as no decoder has the sink yet.
  for (int i = 0; i < cells_; ++i) taken_[size_t(i)].store(false, std::memory_order_relaxed);
}

// Counts itself in active_ under the lock before it starts and out again when it ends, which is
// what close() waits on. The conversion runs outside the lock, so several decoder threads can
// place tiles at once.
bool heif_tile_sink_t::take(const kmo_h265_picture_view& picture) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (closed_) return false;
    ++active_;
  }
  const int ok = place(picture);
  std::lock_guard<std::mutex> hold(lock_);
  converted_ += ok;
  if (--active_ == 0) idle_.notify_all();
  return ok != 0;
}

int heif_tile_sink_t::place(const kmo_h265_picture_view& picture) {
  // Positions are computed from one declared tile size, so a picture of another size cannot be
  // placed; the flag lets the caller fall back to copies.
  if (picture.width[0] != tileWidth_ || picture.height[0] != tileHeight_) {
    mismatched_.store(true);
    return 0;
  }
  const int index = int(picture.userData % 65536);
  // exchange gives a cell to one picture. A second picture with the same index stops here, before
  // it could write over the first from another thread.
  if (index >= cells_ || taken_[size_t(index)].exchange(true)) return 0;
  // Raster order: index 6 in 4 columns is column 2, row 1; with 512 x 512 tiles that is x 1024, y
  // 512.
  const int column = index % columns_, row = index / columns_;
  return convert_tile(picture, run_, bitmap_, column * tileWidth_, row * tileHeight_, profile_, flags_);
}

// closed_ is set before the wait so that no new conversion can start while the running ones drain;
// after the return the sink no longer writes to the bitmap.
void heif_tile_sink_t::close() {
  std::unique_lock<std::mutex> hold(lock_);
  closed_ = true;
  idle_.wait(hold, [this] { return active_ == 0; });
}

int heif_tile_sink_t::converted() const {
  std::lock_guard<std::mutex> hold(lock_);
  return converted_;
}

heif_rgbimage_view_t de265array_to_rgbimage(const kmo_de265_request_t* request, const std::atomic<int>& cancel,
                                            const HEIF::Grid& grid, unaligned_data_t& bitmap,
                                            const heif_colorprofile_t& profile, int flags, int threads) {
  if (!request || request->pictures.isEmpty()) return {};
  const QList<kmo_h265_picture*>& pictures = request->pictures;
  const uint64_t cells = uint64_t(grid.columns) * grid.rows;
  // One picture per cell is required; together with the duplicate test below, this leaves no cell
  // empty.
  if (cells == 0 || cells != uint64_t(pictures.size())) return {};

  if (!prepare_grid_bitmap(grid, pictures[0]->bits[0], flags, bitmap)) return {};

  // Each column takes the width of its first picture, each row its height.
  // Each cell takes exactly one picture: a cell left without one would
  // show whatever the bitmap's memory held.
  Placement place{std::vector<int>(grid.columns, -1), std::vector<int>(grid.rows, -1)};
  std::vector<std::pair<int, int>> cell(size_t(pictures.size()));
  std::vector<bool> taken(size_t(cells), false);
  for (int i = 0; i < pictures.size(); ++i) {
    const kmo_h265_picture& p = *pictures[i];
    const uint32_t index = uint32_t(p.userData % 65536);
    const int column = int(index % grid.columns), row = int((index / grid.columns) % grid.rows);
    const size_t at = size_t(row) * grid.columns + size_t(column);
    if (taken[at]) return {};
    taken[at] = true;
    cell[size_t(i)] = {column, row};
    int& w = place.columnWidth[size_t(column)];
    int& h = place.rowHeight[size_t(row)];
    // Pictures in one column must share a width and those in one row a height, or tiles would
    // overlap or leave gaps.
    if ((w >= 0 && w != p.width[0]) || (h >= 0 && h != p.height[0])) return {};
    w = p.width[0];
    h = p.height[0];
  }
  // Sums the sizes before upTo: widths 512, 512 and 200 put column 2 at 1024, and upTo 3 gives the
  // full 1224. The sum is 64-bit and capped, so the int cannot overflow.
  auto offset = [](const std::vector<int>& sizes, int upTo) {
    qint64 sum = 0;
    for (int k = 0; k < upTo; ++k) sum += std::max(sizes[size_t(k)], 0);
    return int(std::min<qint64>(sum, 0x7FFFFFFF));
  };
  auto convert = [&](int i) {
    const auto [column, row] = cell[size_t(i)];
    return convert_tile(*pictures[i], cancel, bitmap, offset(place.columnWidth, column),
                        offset(place.rowHeight, row), profile, flags);
  };

  // The finished tiles, added up as each ends; its release and acquire also
  // order the workers' reads of the pictures before the caller frees them.
  std::atomic<int> finished{0};
  if (pictures.size() >= 2 && threads >= 2 && (flags & HEIF_DECODE_PARALLEL_TILES)) {
    // At most `threads` threads take part, with one slot kept for the caller.
    tbb::task_arena arena(threads, 1);
    arena.execute([&] {
      tbb::parallel_for(tbb::blocked_range<int>(0, pictures.size()), [&](const tbb::blocked_range<int>& range) {
        for (int i = range.begin(); i < range.end(); ++i) finished.fetch_add(convert(i), std::memory_order_release);
      });
    });
  } else {
    for (int i = 0; i < pictures.size(); ++i) finished.fetch_add(convert(i), std::memory_order_release);
  }
  // One failed or stopped tile is enough to give the empty view, even though other tiles may
  // already be in the bitmap.
  if (finished.load(std::memory_order_acquire) != pictures.size()) return {};
  clear_uncovered(bitmap, offset(place.columnWidth, int(grid.columns)), offset(place.rowHeight, int(grid.rows)),
                  flags);
  return heif_rgbimage_view_t::of(bitmap);
}
