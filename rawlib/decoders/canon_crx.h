#pragma once
// Working records of the CRX decoder (Canon CR3 raw data): the image, its
// tiles, planes, subbands, band line decoders and wavelet levels, and the
// operations between them. Internal to rawlib/decoders/canon_crx*.cpp and
// their tests.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

#include "rawlib/core/errors.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/canon_crx_header.h"
#include "rawlib/decoders/plane_view.h"

class Corvid_abstract_datastream;

enum { CRX_ALLOC_SLOTS = 512, CRX_BUFFER_SIZE = 0x10000 };
// At most four planes of three wavelet levels (ten bands).
enum { CRX_MAX_PLANES = 4, CRX_MAX_SUBBANDS = 10 };
// The tiles of a plane may be decoded as up to this many parts at once,
// each a run of tiles in grid order with working memory of its own.
enum { CRX_MAX_PLANE_PARTS = 4 };

// A band's coded data, read from the file a buffer at a time, and the bit
// reader over it (a line decoder copies the reader into a local and stores
// it back). All zero bytes is a valid empty state.
struct CrxBitstream {
  uint8_t buffer[CRX_BUFFER_SIZE];
  int64_t remaining;  // coded bytes not yet read from the file
  int64_t file_pos;   // file offset of the bytes in buffer
  uint32_t buf_size;  // bytes in buffer
  corvid_bits::msb_bits<corvid_bits::be_bytes> bits;
  Corvid_abstract_datastream* input;
  const uint8_t* bytes;  // the sample in memory, when there is no input stream
  int64_t bytes_size;
};

struct CrxBandParam {
  CrxBitstream bit_stream;
  int16_t width;
  uint16_t height;
  int32_t rounding_mask, rounding_bits;
  int16_t current_line;
  int32_t *prev_line, *cur_line, *k_line;
  int32_t run_param, k_param;
  int32_t* line_storage;  // 2 x (width + 2) values
  int32_t* k_storage;     // width values, without line prediction only
  bool line_prediction;
  size_t capacity;  // bytes of the record with its line storage
};

struct CrxWaveletTransform {
  int32_t* band_lines[4];
  int32_t* lines[8];
  int16_t cur_line, ready_lines;
  int8_t ring_pos;
  uint16_t height, width;
};

struct CrxQStep {
  uint32_t* table;
  int32_t width, height;
};

struct CrxSubband {
  CrxBandParam* band_param;
  int64_t data_file_offset;
  int32_t* band_buffer;
  uint16_t width, height;
  int32_t quant_param, quant_k, quant_base;
  uint32_t quant_mult;
  bool per_line_quant;
  int32_t band_size;
  int64_t data_size;
  int64_t data_offset;
  int16_t row_start_extra, row_end_extra, col_start_extra, col_end_extra;
  int16_t level_shift;
};

struct CrxPlaneComp {
  void* comp_buffer;
  CrxSubband* subbands;
  CrxWaveletTransform* wavelets;
  int8_t comp_number;
  int64_t data_offset;
  uint32_t comp_size;
  bool line_prediction;
  int32_t rounding_mask;
  uint8_t tile_flags;
};

struct CrxTile {
  CrxPlaneComp* comps;
  uint8_t tile_flags;
  uint8_t tile_number;
  int64_t data_offset;
  uint32_t tile_size;
  uint16_t width, height;
  bool has_qp_data;
  CrxQStep* q_steps;
  uint32_t qp_data_size;
  uint16_t extra_size;
};

// Working memory a part of a plane keeps from tile to tile: the block of
// band lines and wavelet rings, and one band reader per band index. Each is
// reused by the part's next tile and replaced only when a tile needs more,
// so a plane holds the same few tracked blocks a part however many tiles
// the image has.
struct CrxPlaneMemory {
  void* block;
  size_t block_size;
  CrxBandParam* params[CRX_MAX_SUBBANDS];
};

// Where a part of a plane stopped: the grid index of the tile that failed
// and the lines of it written, tile -1 when every tile of the part decoded;
// `thrown` the error that stopped it there, if any, with its reason. A
// part's error counts only where no earlier tile of the plane failed, as a
// plane decoded in grid order would not have reached it.
struct CrxPartEnd {
  int tile;
  int lines;
  std::exception_ptr thrown;
  corvid_error_reason_t reason;
  corvid_read_end_t read_end;  // the input after the part's last read
};

struct CrxImage {
  uint8_t plane_count;
  uint16_t plane_width, plane_height;
  uint8_t sample_precision, median_bits, subband_count, level_count;
  uint8_t bits_per_sample, encoding_type;
  uint8_t tile_cols, tile_rows;
  int32_t version;
  CrxTile* tiles;
  int64_t data_start, data_size;
  corvid_plane_view<uint16_t> out;  // the raw image the planes are written into
  uint8_t plane_offset[4][2];       // row and column of each plane in a 2 x 2 cell
  int16_t* plane_buffer;
  Corvid_abstract_datastream* input;
  const uint8_t* bytes;  // the sample in memory, when there is no input stream
  int64_t bytes_size;
  // Each touched by its own part of its own plane only.
  CrxPlaneMemory plane_memory[CRX_MAX_PLANES][CRX_MAX_PLANE_PARTS];
  CrxPartEnd part_end[CRX_MAX_PLANES][CRX_MAX_PLANE_PARTS];
  std::unique_ptr<unsigned char[]> alloc_table[CRX_ALLOC_SLOTS];  // the image's blocks, owned
  std::mutex alloc_lock;  // planes decoding at once claim slots under it
};

// Tile flag bits: neighbours of a tile.
enum { CRX_TILE_RIGHT = 1, CRX_TILE_LEFT = 2, CRX_TILE_BELOW = 4, CRX_TILE_ABOVE = 8 };

// Tracked memory of one image (zeroed when asked); null on allocator failure.
void* crxAlloc(CrxImage* image, size_t size, bool zeroed);
void crxFreeImageData(CrxImage* image);
void crxFreeSubbandData(CrxImage* image, CrxPlaneComp* comp);

int crxSetupImageData(crx_data_header_t* header, CrxImage* image, uint16_t* raw_image, int64_t sample_offset,
                      int64_t sample_size, const uint8_t* header_block, int64_t header_block_size);
// The same into a raw image of known extent: every sample written is
// checked against `out` in debug and sanitizer builds.
int crxSetupImageData(crx_data_header_t* header, CrxImage* image, corvid_plane_view<uint16_t> out,
                      int64_t sample_offset, int64_t sample_size, const uint8_t* header_block,
                      int64_t header_block_size);
// The CRX codec alone: decodes one raw sample held in memory (its header
// block, then the coded tiles) into `out`, a mosaic of the header's full
// width and height. `header` is the track's image header as parsed from
// its "CMP1" box. Returns 0, or -1 when the header or the sample cannot be
// decoded; damaged lines count in `*errors`.
int crxDecodeSample(const crx_data_header_t& header, const uint8_t* data, size_t size,
                    corvid_plane_view<uint16_t> out, int* errors);
int crxReadImageHeaders(crx_data_header_t* header, CrxImage* image, const uint8_t* header_block,
                        int64_t size);
int crxReadSubbandHeaders(CrxImage* image, CrxTile* tile, CrxPlaneComp* comp, const uint8_t** cursor,
                          int64_t* remaining);
void crxProcessSubbands(const crx_data_header_t* header, CrxImage* image, CrxTile* tile, CrxPlaneComp* comp);
// Lays out the working memory of `comp` in that of part `part` of its plane
// and opens its band readers.
int crxSetupSubbandData(CrxImage* image, CrxPlaneComp* comp, const CrxTile* tile, int64_t offset, int part = 0);
// Opens a band reader in *out_param; a reader already there (an earlier
// tile's) is reset and reused when it is large enough, else replaced.
int crxParamInit(CrxImage* image, CrxBandParam** out_param, int64_t file_offset, int64_t data_size,
                 uint32_t width, uint32_t height, bool line_prediction, int32_t rounding_mask);

// The band's coded data and its bits. Reads the band's next buffer of coded data (throws at the end of the
// file).
void crxReadBuffer(CrxBitstream* bs);
// The input's state after the last band read this thread made from it.
extern thread_local corvid_read_end_t crx_last_read;
// Reads the band's first buffer and starts its bit reader there.
void crxFillBuffer(CrxBitstream* bs);
uint32_t crxBitstreamGetBits(CrxBitstream* bs, int bits);
uint32_t crxBitstreamGetZeros(CrxBitstream* bs);
uint32_t crxReadCode(CrxBitstream* bs, int k, int literal_after, int literal_bits);

// Decodes the band's next line into param->cur_line + 1 (width values), and
// copies it to `buffer` unless that is null.
int crxDecodeLine(CrxBandParam* param, int32_t* buffer);
// How band lines are decoded; every way gives the same output (tests
// compare them). The default takes the fast steps where the data allow,
// built for the processor's BMI2 shifts, LZCNT and MOVBE loads when it has
// them.
enum CrxLineSteps { CRX_LINES_GENERAL, CRX_LINES_FAST_PORTABLE, CRX_LINES_FAST };
extern CrxLineSteps crx_line_steps;

// Quantisation and wavelet.
int32_t crxQStep(int32_t q);
int crxReadQPTables(CrxImage* image);
int crxMakeQStep(CrxImage* image, CrxTile* tile, const int32_t* qp_table, uint32_t qp_width);
int crxDecodeLineWithIQuantization(CrxSubband* band, const CrxQStep* q_step);
void crxHorizontal53(int32_t* low_out, int32_t* high_out, CrxWaveletTransform* wavelet, uint32_t tile_flags);
int crxIdwt53FilterInitialize(CrxPlaneComp* comp, int32_t level_count, const CrxQStep* q_steps);
int crxIdwt53FilterDecode(CrxPlaneComp* comp, int32_t level, const CrxQStep* q_steps);
int crxIdwt53FilterTransform(CrxPlaneComp* comp, int32_t level);
int32_t* crxIdwt53FilterGetLine(CrxPlaneComp* comp, int32_t level);

void crxConvertPlaneLine(CrxImage* image, int image_row, int image_col, int plane, const int32_t* line,
                         int length);

// Shared by the band-line decoders and the quantiser updates.
namespace crx_code {

// Zig-zag code to signed value.
inline int32_t zz(uint32_t c) {
  return (int32_t)(c >> 1) ^ -(int32_t)(c & 1);
}

inline int32_t med(int32_t left, int32_t top, int32_t top_left) {
  const int32_t g = left + top - top_left;
  const int s = (int32_t)((uint32_t)top - (uint32_t)top_left) < 0;
  const int a = (top_left < left) ^ s;
  const int b = (left < top) ^ s;
  // a == 0 ? g : (b == 0 ? left : top), chosen with masks: which way it goes
  // follows the image noise, so a branch would be mispredicted half the time.
  const int32_t edge = top ^ ((top ^ left) & -(int32_t)(b == 0));
  return g ^ ((g ^ edge) & -(int32_t)(a != 0));
}

inline int32_t next_k(int32_t k, uint32_t x) {
  return k + ((x >> k) > 2) + ((x >> k) > 5) - (x < ((1u << k) >> 1));
}

}  // namespace crx_code
