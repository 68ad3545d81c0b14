// The parallel JPEG decoder's row stage: bands of MCU rows, each decoded by
// a libjpeg decompressor of its own from the scan's data.
//
// A band's decompressor reads a header whose frame is only as high as the
// MCU rows the band needs, starting on an MCU row: every component's
// blocks, its last partial rows and partial MCU row included, are then
// the image's own from that row down. libjpeg computes an output row from
// the blocks of its own MCU row alone (inverse transform, colour
// conversion, and upsampling where chroma is sampled 2x1, which works
// along the row), except where chroma is sampled 2x2: its fancy
// upsampling makes each pair of output rows from a chroma row and the
// chroma rows above and below it, the row itself standing in for them at
// the frame's top and bottom. There a band's frame starts one MCU row above
// the band's first and ends one MCU row below its last, except at the
// image's own top and bottom, and the rows of the MCU row above are thrown
// away: no row a band keeps meets an edge of its frame that is not the
// image's, and every row it keeps is the whole image's row. Those two
// MCU rows give only their chroma: their luma is walked, not decoded, and
// its inverse transform skipped, and the rows thrown away are read without
// their colour conversion, as libjpeg reads rows it skips.
//
// The decompressor's entropy decoder is replaced, once it has started, by
// one that reads the band's MCUs from the nearest MCU start the scan stage
// kept above the band, checking every kept start it passes.
#include "decode/jpeg_parallel_decoder.h"

// oneTBB's headers come first in a unity build.
#include "processing/base/slice_loops.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <vector>

#include "decode/jpeg_decompressor.h"
#include "decode/jpeg_parallel_state.h"
#include "rawlib/decoders/jpeg_markers.h"

#include <jpegint.h>
// jpegint.h's helper macros stay inside this file.
#undef MAX
#undef MIN
#undef LEFT_SHIFT
#undef SHIFT_TEMPS
#undef RIGHT_SHIFT

namespace kmo_jpeg_parallel {
namespace {

// Rows a band's decompressor is asked for at once.
constexpr int kRowsAtOnce = 16;

// The MCU rows of a band: its own [first, end), and those its decompressor
// decodes [top, bottom).
struct Band {
  int first = 0, end = 0;
  int top = 0, bottom = 0;
};

// The entropy decoder a band's decompressor calls for every MCU, in order.
struct BandSource {
  jpeg_entropy_decoder pub;  // first: libjpeg holds the record by it
  const KMO_JpegParallelDecoder::State* s = nullptr;
  Bits bits;
  uint16_t pred[3] = {};
  uint32_t mcu = 0;  // the next MCU
  uint32_t end = 0;  // past the band's last MCU
  // The MCUs whose rows the band keeps; those before and after them (the
  // MCU rows beside the band) give only their chroma to the upsampling.
  uint32_t keptFrom = 0, keptEnd = 0;
  uint64_t limit = 0;  // bits of the data
  size_t nextCheck = 0;
  bool failed = false;
  // The decompressor's inverse transform, and its transform of luma, which
  // MCUs outside the kept ones do without.
  jpeg_inverse_dct* idct = nullptr;
  inverse_DCT_method_ptr lumaTransform = nullptr;
};

void startNoPass(j_decompress_ptr) {}

void transformNothing(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION) {}

void convertNothing(j_decompress_ptr, JSAMPIMAGE, JDIMENSION, JSAMPARRAY, int) {}

// Before MCU source.mcu: at a restart interval's start the reader moves to
// its bytes with zero predictors; where the scan stage kept the MCU's
// start, the reader must stand there with the same predictors.
inline bool enterMcu(BandSource& source, Bits& b) {
  const KMO_JpegParallelDecoder::State& s = *source.s;
  const Layout& L = s.layout;
  if (L.restart && source.mcu % L.restart == 0) {
    b.seek(s.segments[source.mcu / L.restart].start * 8);
    source.pred[0] = source.pred[1] = source.pred[2] = 0;
  }
  const std::vector<Checkpoint>& kept = s.checkpoints;
  while (source.nextCheck < kept.size() && kept[source.nextCheck].mcu < source.mcu) ++source.nextCheck;
  if (source.nextCheck < kept.size() && kept[source.nextCheck].mcu == source.mcu) {
    const Checkpoint& c = kept[source.nextCheck++];
    if (c.pos != b.pos() || memcmp(c.pred, source.pred, sizeof c.pred) != 0) return false;
  }
  return true;
}

// One block's coefficients into `block`, which libjpeg has cleared, as
// libjpeg's Huffman decoder writes them: a run past the last coefficient
// writes the last one.
__attribute__((always_inline)) inline bool decodeBlock(const kmo_jpeg::HuffmanTable& dc,
                                                       const kmo_jpeg::HuffmanTable& ac, const AcTables& fast,
                                                       Bits& b, uint16_t& pred, JCOEF* block) {
  using kmo_jpeg::kFastBits;
  int diff;
  if (!readDc(dc, b, diff)) return false;
  pred = uint16_t(pred + unsigned(diff));
  block[0] = JCOEF(int16_t(pred));
  int k = 1;
  while (k < 64) {
    if (b.count < 32) b.refill();
    const uint32_t f = fast.decode[b.cache >> (64 - kFastBits)];
    if (__builtin_expect(f != 0, 1)) {
      b.skip(int(f & 15));
      int value;
      if (f & 16) {
        const int s = int((f >> 16) & 15);
        value = kmo_jpeg::extendBits(b.cache, s);
        b.skip(s);
      } else {
        value = int32_t(f) >> 16;
      }
      block[corvid_jpeg::kNaturalOrder[k + int((f >> 5) & 15)]] = JCOEF(value);
      k += int((f >> 9) & 127);
      continue;
    }
    const int e = kmo_jpeg::decodeSymbol(ac, b.cache);
    if (e < 0) return false;
    const int length = e >> 8, r = (e >> 4) & 15, s = e & 15;
    if (s) {
      k += r;
      block[corvid_jpeg::kNaturalOrder[k]] = JCOEF(int16_t(kmo_jpeg::extendBits(b.cache << length, s)));
      b.skip(length + s);
      ++k;
    } else {
      b.skip(length);
      if (r != 15) return true;
      k += 16;
    }
  }
  return true;
}

// How an MCU is read: into its blocks, its luma only walked (for rows
// the band does not keep), or only walked.
enum class McuRead { Blocks, ChromaBlocks, Walk };

template <McuRead how>
__attribute__((always_inline)) inline bool readMcu(BandSource& source, Bits& b, JBLOCKROW* blocks) {
  const Layout& L = source.s->layout;
  if (!enterMcu(source, b)) return false;
  for (int k = 0; k < L.blocks; ++k) {
    uint16_t& pred = source.pred[L.blockComp[k]];
    if (how == McuRead::Blocks || (how == McuRead::ChromaBlocks && L.blockComp[k] != 0)) {
      if (!decodeBlock(*L.dc[k], *L.ac[k], *L.acFast[k], b, pred, blocks[k][0])) return false;
    } else {
      int diff;
      if (!readDc(*L.dc[k], b, diff) || !walkAc(*L.ac[k], *L.acFast[k], b)) return false;
      pred = uint16_t(pred + unsigned(diff));
    }
  }
  ++source.mcu;
  return b.pos() <= source.limit;
}

boolean decodeMcu(j_decompress_ptr cinfo, JBLOCKROW* blocks) {
  BandSource& source = *reinterpret_cast<BandSource*>(cinfo->entropy);
  if (source.failed || source.mcu >= source.end) {
    source.failed = true;
    return FALSE;
  }
  // Outside the kept MCUs the luma is neither decoded nor transformed: the
  // coefficient controller takes the transform after this call, MCU by MCU.
  const bool kept = source.mcu >= source.keptFrom && source.mcu < source.keptEnd;
  if (source.idct) source.idct->inverse_DCT[0] = kept ? source.lumaTransform : transformNothing;
  Bits b = source.bits;
  const bool ok = !blocks ? readMcu<McuRead::Walk>(source, b, blocks)
                  : kept  ? readMcu<McuRead::Blocks>(source, b, blocks)
                          : readMcu<McuRead::ChromaBlocks>(source, b, blocks);
  source.bits = b;
  if (!ok) {
    // Suspends the decompressor: its read of rows ends short.
    source.failed = true;
    return FALSE;
  }
  return TRUE;
}

// The reader at the start of MCU `mcu`: from the latest MCU start kept at
// or before it (a restart interval's start counts), its MCUs walked.
bool startSource(BandSource& source, const KMO_JpegParallelDecoder::State& s, uint32_t mcu) {
  const Layout& L = s.layout;
  Checkpoint from;
  if (L.restart) {
    const uint32_t g = mcu / L.restart;
    from.mcu = g * L.restart;
    from.pos = s.segments[g].start * 8;
  }
  const auto later = std::upper_bound(s.checkpoints.begin(), s.checkpoints.end(), mcu,
                                      [](uint32_t m, const Checkpoint& c) { return m < c.mcu; });
  if (later != s.checkpoints.begin() && std::prev(later)->mcu > from.mcu) from = *std::prev(later);
  source.s = &s;
  source.bits.base = s.plain.get();
  source.bits.seek(from.pos);
  memcpy(source.pred, from.pred, sizeof source.pred);
  source.mcu = from.mcu;
  source.limit = uint64_t(s.plainBytes) * 8;
  source.nextCheck = size_t(std::lower_bound(s.checkpoints.begin(), s.checkpoints.end(), from.mcu,
                                             [](const Checkpoint& c, uint32_t m) { return c.mcu < m; }) -
                            s.checkpoints.begin());
  // The kept start itself needs no check; a restart interval's start moves
  // the reader where it stands already.
  if (source.nextCheck < s.checkpoints.size() && s.checkpoints[source.nextCheck].mcu == from.mcu)
    ++source.nextCheck;
  Bits b = source.bits;
  while (source.mcu < mcu)
    if (!readMcu<McuRead::Walk>(source, b, nullptr)) return false;
  source.bits = b;
  return true;
}

// Decodes one band's rows into `out`.
bool decodeBand(const KMO_JpegParallelDecoder::State& s, const Band& band, const kmo_jpeg_rows_t& out) {
  const Layout& L = s.layout;
  const int mcuHeight = 8 * L.v;
  const int top = band.top * mcuHeight;
  const int height = std::min(L.height, band.bottom * mcuHeight) - top;
  std::vector<uint8_t> header(s.header);
  header[s.heightAt] = uint8_t(height >> 8);
  header[s.heightAt + 1] = uint8_t(height);

  BandSource source;
  if (!startSource(source, s, uint32_t(band.top) * uint32_t(L.mcusX))) return false;
  source.end = uint32_t(band.bottom) * uint32_t(L.mcusX);
  source.keptFrom = uint32_t(band.first) * uint32_t(L.mcusX);
  source.keptEnd = uint32_t(band.end) * uint32_t(L.mcusX);
  source.pub.start_pass = startNoPass;
  source.pub.decode_mcu = decodeMcu;
  source.pub.insufficient_data = FALSE;

  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(header.data(), header.size())) return false;
  jpeg_decompress_struct& c = jpeg.cinfo;
  c.jpeg_color_space = L.colour;
  c.out_color_space = JCS_EXT_RGBA;
  if (!jpeg.start()) return false;
  // The decompressor must see the frame the band was planned for.
  if (c.output_width != JDIMENSION(L.width) || c.output_height != JDIMENSION(height) ||
      c.output_components != 4 || c.blocks_in_MCU != L.blocks || c.MCUs_per_row != JDIMENSION(L.mcusX) ||
      c.total_iMCU_rows != JDIMENSION(band.bottom - band.top) || c.comps_in_scan != L.comps ||
      c.buffered_image || c.inputctl->has_multiple_scans ||
      (c.upsample->need_context_rows && !L.needsNeighbourRows()))
    return false;
  c.entropy = &source.pub;
  if (band.top < band.first || band.bottom > band.end) {
    source.idct = c.idct;
    source.lumaTransform = c.idct->inverse_DCT[0];
  }

  // The rows above the band are read without their colour conversion, as
  // libjpeg reads rows it skips; then the band's own.
  JSAMPROW rows[kRowsAtOnce];
  const int first = band.first * mcuHeight;
  const int end = std::min(L.height, band.end * mcuHeight);
  if (top < first) {
    const auto convert = c.cconvert->color_convert;
    c.cconvert->color_convert = convertNothing;
    std::vector<uint8_t> spare(size_t(L.width) * 4);
    for (JSAMPROW& row : rows) row = spare.data();
    bool skipped = true;
    for (int y = top; skipped && y < first; y += kRowsAtOnce)
      skipped = jpeg.readRows(rows, std::min(kRowsAtOnce, first - y));
    c.cconvert->color_convert = convert;
    if (!skipped) return false;
  }
  for (int y = first; y < end;) {
    const int n = std::min(kRowsAtOnce, end - y);
    for (int i = 0; i < n; ++i) rows[i] = out.data + ptrdiff_t(y + i) * out.stride;
    if (!jpeg.readRows(rows, n)) return false;
    y += n;
  }
  return !source.failed;
}

// MCU rows of a band: about four bands for each thread, so that the rows
// from the top are done early and a slow thread holds little up. A band
// with neighbour rows reads the chroma of two MCU rows more, and walks
// their luma: such bands are a little longer.
int chooseBandRows(const Layout& L, int threads) {
  const int least = L.needsNeighbourRows() ? 6 : 2;
  const int bands = 4 * std::max(1, threads);
  return std::max(least, (L.mcusY + bands - 1) / bands);
}

}  // namespace

KMO_JpegParallelDecoder::Result decodeStateRows(KMO_JpegParallelDecoder::State& s, const kmo_jpeg_rows_t& out,
                                                const KMO_JpegParallelDecoder::Options& options,
                                                const std::atomic<int>* run,
                                                const std::function<void(int rows)>& published) {
  using Result = KMO_JpegParallelDecoder::Result;
  s.rowsDone = 0;
  const Layout& L = s.layout;
  if (!s.scanned || !out.data || out.width < L.width || out.height < L.height ||
      out.stride < ptrdiff_t(4) * out.width)
    return Result::Declined;
  const int threads = std::max(1, options.threads);
  const int bandRows = options.bandRows > 0 ? options.bandRows : chooseBandRows(L, threads);
  const bool neighbours = L.needsNeighbourRows();
  std::vector<Band> bands;
  for (int first = 0; first < L.mcusY; first += bandRows) {
    Band b;
    b.first = first;
    b.end = std::min(L.mcusY, first + bandRows);
    b.top = neighbours ? std::max(0, b.first - 1) : b.first;
    b.bottom = neighbours ? std::min(L.mcusY, b.end + 1) : b.end;
    bands.push_back(b);
  }
  s.stats.bands = int(bands.size());
  const int count = int(bands.size());
  const int mcuHeight = 8 * L.v;

  // Bands are taken from the top; each one done extends the rows final
  // from the top as far as the bands done reach, and says so.
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex publishing;
  std::vector<char> done(size_t(count), 0);
  int doneFromTop = 0;
  const auto work = [&](int) {
    for (;;) {
      if (failed.load() || (run && run->load() == 0)) return;
      const int b = next.fetch_add(1);
      if (b >= count) return;
      const bool ok = decodeBand(s, bands[size_t(b)], out);
      const std::lock_guard<std::mutex> hold(publishing);
      if (!ok) {
        failed.store(true);
        return;
      }
      done[size_t(b)] = 1;
      const int before = doneFromTop;
      while (doneFromTop < count && done[size_t(doneFromTop)]) ++doneFromTop;
      if (doneFromTop == before) continue;
      s.rowsDone = std::min(L.height, bands[size_t(doneFromTop - 1)].end * mcuHeight);
      if (published) published(s.rowsDone);
    }
  };
  const int workers = std::min(threads, count);
  if (workers < 2) {
    work(0);
  } else {
    tbb::task_arena arena(workers);
    arena.execute([&] { kmo_forEachSlice(workers, true, work); });
  }
  if (doneFromTop == count) return Result::Decoded;
  return failed.load() ? Result::Declined : Result::Cancelled;
}

}  // namespace kmo_jpeg_parallel

KMO_JpegParallelDecoder::Result KMO_JpegParallelDecoder::decodeRows(
    const kmo_jpeg_rows_t& out, const Options& options, const std::atomic<int>* run,
    const std::function<void(int rows)>& published) {
  // Memory that cannot be had ends the rows where they stand: the rows
  // published are final, libjpeg's to go on after.
  try {
    return kmo_jpeg_parallel::decodeStateRows(*state_, out, options, run, published);
  } catch (const std::exception&) {
    return Result::Declined;
  }
}
