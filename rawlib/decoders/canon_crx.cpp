// CRX decoder (Canon CR3): image setup from the header block, tracked
// memory, plane working memory, the loader, plane decoding and the
// conversion of plane lines into the raw image.
#include "rawlib/decoders/canon_crx.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/tile_threads.h"

namespace {

unsigned be16(const uint8_t* p) { return (unsigned)p[0] << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return (uint32_t)be16(p) << 16 | be16(p + 2); }

// Extra coefficients of tile edges, [levels - 1][size % 8][6].
const int32_t exCoefNumTbl[3][8][6] = {
    {{1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0},
     {1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}},
    {{1, 1, 1, 1, 0, 0}, {1, 0, 1, 0, 0, 0}, {1, 2, 2, 1, 0, 0}, {1, 1, 1, 1, 0, 0},
     {1, 1, 1, 1, 0, 0}, {1, 0, 1, 0, 0, 0}, {1, 2, 2, 1, 0, 0}, {1, 1, 1, 1, 0, 0}},
    {{1, 1, 1, 1, 1, 1}, {1, 0, 1, 0, 1, 0}, {1, 2, 2, 2, 2, 1}, {1, 1, 1, 2, 2, 1},
     {1, 1, 1, 2, 2, 1}, {1, 0, 1, 1, 1, 1}, {1, 2, 2, 1, 1, 1}, {1, 1, 1, 1, 1, 1}}};

// Raw offsets (row, column) of each plane by layout.
const int kPlaneOffset[4][4][2] = {{{0, 0}, {0, 1}, {1, 0}, {1, 1}},
                                   {{0, 1}, {0, 0}, {1, 1}, {1, 0}},
                                   {{1, 0}, {1, 1}, {0, 0}, {0, 1}},
                                   {{1, 1}, {1, 0}, {0, 1}, {0, 0}}};

void set_extras(CrxSubband& b, int v200, int rs, int re, int cs, int ce, int shift) {
  if (!v200) return;
  b.row_start_extra = (int16_t)rs;
  b.row_end_extra = (int16_t)re;
  b.col_start_extra = (int16_t)cs;
  b.col_end_extra = (int16_t)ce;
  b.level_shift = (int16_t)shift;
}

int read_tile_header(CrxTile& tile, int index, const uint8_t*& p, int64_t& left,
                     int64_t& offset) {
  const unsigned sig = be16(p), n = be16(p + 2);
  if (!((sig == 0xFF01 && n == 8) || (sig == 0xFF11 && (n == 8 || n == 16)))) return -1;
  if (left < (int64_t)n + 4) return -1;
  if (be16(p + 10) != (n == 8 ? 0u : 0x4000u) || be16(p + 8) != (unsigned)index) return -1;
  tile.tile_size = be32(p + 4);
  tile.data_offset = offset;
  offset += tile.tile_size;
  tile.q_steps = nullptr;
  if (n == 16) {
    if (be16(p + 18)) return -1;
    tile.has_qp_data = true;
    tile.qp_data_size = be32(p + 12);
    tile.extra_size = (uint16_t)be16(p + 16);
  }
  p += n + 4;
  left -= n + 4;
  return 0;
}

int read_plane_header(CrxImage* image, CrxPlaneComp& comp, int k, const uint8_t*& p,
                      int64_t& left, int64_t& offset, uint8_t flags) {
  if (left < 12) return -1;
  if ((be16(p) | 0x10) != 0xFF12 || be16(p + 2) != 8) return -1;
  if ((p[8] >> 4) != k || p[9] || p[10] || p[11]) return -1;
  comp.comp_size = be32(p + 4);
  comp.data_offset = offset;
  offset += comp.comp_size;
  comp.line_prediction = (p[8] >> 3) & 1;
  comp.tile_flags = flags;
  const int s = (p[8] >> 1) & 3;
  comp.rounding_mask = 0;
  if (s) {
    if (!comp.line_prediction || image->level_count) return -1;
    comp.rounding_mask = 1 << (s - 1);
  }
  p += 12;
  left -= 12;
  return 0;
}

}  // namespace

// ---- tracked memory ----

void* crxAlloc(CrxImage* image, size_t size, bool zeroed) {
  const size_t n = size ? size : 1;
  std::unique_ptr<unsigned char[]> block(zeroed ? new (std::nothrow) unsigned char[n]()
                                                : new (std::nothrow) unsigned char[n]);
  if (!block) return nullptr;
  std::lock_guard<std::mutex> hold(image->alloc_lock);
  for (int i = 0; i < CRX_ALLOC_SLOTS - 1; i++) {
    if (!image->alloc_table[i]) {
      image->alloc_table[i] = std::move(block);
      return image->alloc_table[i].get();
    }
  }
  // The last slot keeps one block more for the final release; beyond it
  // the block goes with its owner here.
  if (!image->alloc_table[CRX_ALLOC_SLOTS - 1]) image->alloc_table[CRX_ALLOC_SLOTS - 1] = std::move(block);
  corvid_fail(CORVID_EXC_POOL_FULL, -1, "CRX: plane memory table full");
}

void crxFreeImageData(CrxImage* image) {
  std::lock_guard<std::mutex> hold(image->alloc_lock);
  for (std::unique_ptr<unsigned char[]>& slot : image->alloc_table) slot.reset();
  for (auto& plane : image->plane_memory)
    for (CrxPlaneMemory& m : plane) m = CrxPlaneMemory{};
}

static void crxReleaseBlock(CrxImage* image, void* block) {
  if (!block) return;
  std::lock_guard<std::mutex> hold(image->alloc_lock);
  for (std::unique_ptr<unsigned char[]>& slot : image->alloc_table)
    if (slot.get() == block) {
      slot.reset();
      return;
    }
}

static CrxPlaneMemory* plane_memory_of(CrxImage* image, const CrxPlaneComp* comp, int part) {
  const int k = comp->comp_number;
  if (k < 0 || k >= CRX_MAX_PLANES || part < 0 || part >= CRX_MAX_PLANE_PARTS) return nullptr;
  return &image->plane_memory[k][part];
}

void crxFreeSubbandData(CrxImage* image, CrxPlaneComp* comp) {
  for (int part = 0; part < CRX_MAX_PLANE_PARTS; part++)
    if (CrxPlaneMemory* mem = plane_memory_of(image, comp, part)) {
      crxReleaseBlock(image, mem->block);
      for (CrxBandParam* param : mem->params) crxReleaseBlock(image, param);
      *mem = CrxPlaneMemory{};
    }
  comp->comp_buffer = nullptr;
  comp->wavelets = nullptr;
  if (!comp->subbands) return;
  for (int i = 0; i < image->subband_count; i++) {
    CrxSubband& b = comp->subbands[i];
    b.band_param = nullptr;
    b.band_buffer = nullptr;
    b.band_size = 0;
  }
}

// ---- headers ----

int crxReadSubbandHeaders(CrxImage* image, CrxTile*, CrxPlaneComp* comp, const uint8_t** cursor,
                          int64_t* remaining) {
  int64_t offset = 0;
  for (int b = 0; b < image->subband_count; b++) {
    const uint8_t* p = *cursor;
    if (*remaining < 4) return -1;
    const unsigned sig = be16(p), n = be16(p + 2);
    if (*remaining < (int64_t)n + 4) return -1;
    if (!((sig == 0xFF03 && n == 8) || (sig == 0xFF13 && n == 16))) return -1;
    CrxSubband& band = comp->subbands[b];
    const uint32_t size = be32(p + 4);
    if ((p[8] >> 4) != b) return -1;
    band.data_offset = offset;
    band.band_param = nullptr;
    band.band_buffer = nullptr;
    band.band_size = 0;
    band.quant_k = 0;
    uint32_t filler;
    if (sig == 0xFF03) {
      band.per_line_quant = (p[8] >> 3) & 1;
      band.quant_param = ((p[8] & 7) << 5) | (p[9] >> 3);
      filler = (uint32_t)(p[9] & 7) << 16 | be16(p + 10);
      band.quant_base = 0;
      band.quant_mult = 0;
    } else {
      if ((p[8] & 15) || p[9] || be16(p + 18)) return -1;
      band.per_line_quant = false;
      band.quant_param = 0;
      band.quant_mult = be16(p + 10);
      band.quant_base = (int32_t)be32(p + 12);
      filler = be16(p + 16);
    }
    // Filler beyond the band's size is corrupt: it would wrap to a huge size.
    if (filler > size) return -1;
    band.data_size = size - filler;
    offset += size;
    *cursor += n + 4;
    *remaining -= n + 4;
  }
  return 0;
}

void crxProcessSubbands(const crx_data_header_t* header, CrxImage* image, CrxTile* tile,
                        CrxPlaneComp* comp) {
  CrxSubband* band = comp->subbands + image->subband_count - 1;
  uint32_t w = tile->width, h = tile->height;
  const int v200 = header->version == 0x200;
  const int L = image->level_count;
  if (!L) {
    band->width = (uint16_t)w;
    band->height = (uint16_t)h;
    return;
  }
  const uint32_t F = tile->tile_flags;
  const int left = (F & CRX_TILE_LEFT) ? 1 : 0, top = (F & CRX_TILE_ABOVE) ? 1 : 0;
  const int32_t* Xw = exCoefNumTbl[L - 1][w & 7];
  const int32_t* Xh = exCoefNumTbl[L - 1][h & 7];
  for (int i = 0; i < L; i++) {
    const int shift = 2 - i;
    const uint32_t lowW = (w + 1) >> 1, highW = w >> 1, lowH = (h + 1) >> 1, highH = h >> 1;
    const int eR0 = (F & CRX_TILE_RIGHT) ? Xw[2 * i] : 0, eR1 = (F & CRX_TILE_RIGHT) ? Xw[2 * i + 1] : 0;
    const int eB0 = (F & CRX_TILE_BELOW) ? Xh[2 * i] : 0, eB1 = (F & CRX_TILE_BELOW) ? Xh[2 * i + 1] : 0;
    // band order within a level: horizontal-high, vertical-high, both-high
    CrxSubband& both = band[0];
    CrxSubband& vert = band[-1];
    CrxSubband& horz = band[-2];
    both.width = (uint16_t)(highW + eR0 + left);
    both.height = (uint16_t)(highH + eB0 + top);
    set_extras(both, v200, top, eB0, left, eR0, shift);
    vert.width = (uint16_t)(lowW + eR1);
    vert.height = (uint16_t)(highH + eB0 + top);
    set_extras(vert, v200, top, eB0, 0, eR1, shift);
    horz.width = (uint16_t)(highW + eR0 + left);
    horz.height = (uint16_t)(lowH + eB1);
    set_extras(horz, v200, 0, eB1, left, eR0, shift);
    band -= 3;
    w = lowW;
    h = lowH;
  }
  const int addW = (F & CRX_TILE_RIGHT) ? Xw[2 * L - 1] : 0;
  const int addH = (F & CRX_TILE_BELOW) ? Xh[2 * L - 1] : 0;
  band->width = (uint16_t)(w + addW);
  band->height = (uint16_t)(h + addH);
  set_extras(*band, v200, 0, addH, 0, addW, 3 - L);
}

int crxReadImageHeaders(crx_data_header_t* header, CrxImage* image, const uint8_t* header_block,
                        int64_t size) {
  const int tile_count = image->tile_cols * image->tile_rows;
  if (!image->tiles) {
    const size_t bytes = (sizeof(CrxTile) + image->plane_count * (sizeof(CrxPlaneComp) +
                                                                  image->subband_count * sizeof(CrxSubband))) *
                         (size_t)tile_count;
    uint8_t* block = (uint8_t*)crxAlloc(image, bytes, true);
    if (!block) return -1;
    image->tiles = (CrxTile*)block;
    CrxPlaneComp* comps = (CrxPlaneComp*)(block + sizeof(CrxTile) * tile_count);
    CrxSubband* bands = (CrxSubband*)((uint8_t*)comps + sizeof(CrxPlaneComp) * image->plane_count * tile_count);
    for (int j = 0; j < tile_count; j++) {
      CrxTile& t = image->tiles[j];
      const int col = j % image->tile_cols, row = j / image->tile_cols;
      t.tile_number = (uint8_t)j;
      t.comps = comps + j * image->plane_count;
      t.width = (uint16_t)(col == image->tile_cols - 1
                               ? image->plane_width - (image->tile_cols - 1) * header->tile_width
                               : header->tile_width);
      t.height = (uint16_t)(row == image->tile_rows - 1
                                ? image->plane_height - (image->tile_rows - 1) * header->tile_height
                                : header->tile_height);
      uint8_t f = 0;
      if (image->tile_cols > 1) {
        if (col != image->tile_cols - 1) f |= CRX_TILE_RIGHT;
        if (col) f |= CRX_TILE_LEFT;
      }
      if (image->tile_rows > 1) {
        if (row != image->tile_rows - 1) f |= CRX_TILE_BELOW;
        if (row) f |= CRX_TILE_ABOVE;
      }
      t.tile_flags = f;
      for (int k = 0; k < image->plane_count; k++) {
        CrxPlaneComp& c = t.comps[k];
        c.comp_number = (int8_t)k;
        c.line_prediction = true;
        c.tile_flags = f;
        c.subbands = bands;
        for (int b = 0; b < image->subband_count; b++) bands[b].quant_param = 4;
        bands += image->subband_count;
      }
    }
  }
  const uint8_t* p = header_block;
  int64_t left = size;
  if (left <= 3) return -1;
  int64_t tile_offset = 0;
  for (int i = 0; i < tile_count; i++) {
    if (left <= 3) return -1;
    CrxTile& tile = image->tiles[i];
    if (read_tile_header(tile, i, p, left, tile_offset)) return -1;
    int64_t plane_offset = 0;
    for (int k = 0; k < image->plane_count; k++) {
      CrxPlaneComp& comp = tile.comps[k];
      if (read_plane_header(image, comp, k, p, left, plane_offset, tile.tile_flags)) return -1;
      if (crxReadSubbandHeaders(image, &tile, &comp, &p, &left)) return -1;
      crxProcessSubbands(header, image, &tile, &comp);
    }
  }
  if (header->version != 0x200) return 0;
  return crxReadQPTables(image);
}

int crxSetupImageData(crx_data_header_t* header, CrxImage* image, uint16_t* raw_image,
                      int64_t sample_offset, int64_t sample_size, const uint8_t* header_block,
                      int64_t header_block_size) {
  // The planes of a four-plane image fill a mosaic twice their size.
  const size_t scale = header->plane_count == 4 ? 2 : 1;
  const size_t w = header->width > 0 ? (size_t)header->width * scale : 0;
  const size_t h = header->height > 0 ? (size_t)header->height * scale : 0;
  return crxSetupImageData(header, image, corvid_plane_view<uint16_t>(raw_image, w, h), sample_offset,
                           sample_size, header_block, header_block_size);
}

int crxSetupImageData(crx_data_header_t* header, CrxImage* image, corvid_plane_view<uint16_t> out,
                      int64_t sample_offset, int64_t sample_size, const uint8_t* header_block,
                      int64_t header_block_size) {
  image->plane_width = (uint16_t)header->width;
  image->plane_height = (uint16_t)header->height;
  if (header->tile_width < 22 || header->tile_height < 22 || header->width < 0 || header->height < 0 ||
      header->width >= 0x8000 || header->height >= 0x8000)
    return -1;
  const int cols = (image->plane_width + header->tile_width - 1) / header->tile_width;
  const int rows = (image->plane_height + header->tile_height - 1) / header->tile_height;
  // The grid is kept in 8-bit fields: more than 255 tiles a side is refused.
  if (cols < 1 || rows < 1 || cols > 255 || rows > 255) return -1;
  image->tile_cols = (uint8_t)cols;
  image->tile_rows = (uint8_t)rows;
  if (image->plane_width - (cols - 1) * header->tile_width < 22 ||
      image->plane_height - (rows - 1) * header->tile_height < 22)
    return -1;
  // The plane memory has room for four planes of three levels.
  if (header->plane_count < 1 || header->plane_count > CRX_MAX_PLANES || header->level_count < 0 ||
      header->level_count > 3)
    return -1;
  image->plane_count = (uint8_t)header->plane_count;
  image->version = header->version;
  image->level_count = (uint8_t)header->level_count;
  image->subband_count = (uint8_t)(3 * header->level_count + 1);
  image->bits_per_sample = (uint8_t)header->bits_per_sample;
  image->encoding_type = (uint8_t)header->encoding_type;
  image->median_bits = (uint8_t)header->median_bits;
  image->sample_precision = (uint8_t)(header->bits_per_sample + 1 +
                                      (header->encoding_type == 2 || header->encoding_type == 3));
  image->tiles = nullptr;
  image->plane_buffer = nullptr;
  image->data_start = sample_offset + header->header_block_size;
  image->data_size = sample_size;
  const size_t w = image->plane_width, h = image->plane_height;
  const size_t scale = image->plane_count == 4 ? 2 : 1;
  // The planes must fit the raw image they are written into.
  if (out.empty() || out.width() < w * scale || out.height() < h * scale) return -1;
  image->out = out;
  const int layout = header->cfa_layout & 3;
  for (int p = 0; p < 4; p++)
    for (int k = 0; k < 2; k++)
      image->plane_offset[p][k] = image->plane_count == 4 ? (uint8_t)kPlaneOffset[layout][p][k] : 0;
  if (image->encoding_type == 3 && image->plane_count == 4 && image->bits_per_sample > 8) {
    image->plane_buffer = (int16_t*)crxAlloc(image, w * h * 4 * sizeof(int16_t), false);
    if (!image->plane_buffer) return -1;
  }
  return crxReadImageHeaders(header, image, header_block, header_block_size);
}

// ---- plane working memory ----

int crxParamInit(CrxImage* image, CrxBandParam** out_param, int64_t file_offset, int64_t data_size,
                 uint32_t width, uint32_t height, bool line_prediction, int32_t rounding_mask) {
  const size_t values = 2 * (size_t)width + 4 + (line_prediction ? 0 : width);
  const size_t bytes = sizeof(CrxBandParam) + values * sizeof(int32_t);
  CrxBandParam* param = *out_param;
  if (param && param->capacity >= bytes) {
    // Reused: everything after the byte buffer is cleared as in a new
    // record; the buffer's old bytes are never read, the fill below
    // replaces them.
    static_assert(offsetof(CrxBandParam, bit_stream) == 0 && offsetof(CrxBitstream, buffer) == 0,
                  "the byte buffer opens the record");
    const size_t capacity = param->capacity;
    uint8_t* after = param->bit_stream.buffer + CRX_BUFFER_SIZE;
    memset(after, 0, (size_t)((uint8_t*)param + bytes - after));
    param->capacity = capacity;
  } else {
    crxReleaseBlock(image, param);
    *out_param = nullptr;
    param = (CrxBandParam*)crxAlloc(image, bytes, true);
    *out_param = param;
    if (!param) return -1;
    param->capacity = bytes;
  }
  param->line_storage = (int32_t*)(param + 1);
  param->k_storage = line_prediction ? nullptr : param->line_storage + 2 * width + 4;
  param->width = (int16_t)width;
  param->height = (uint16_t)height;
  param->rounding_mask = rounding_mask;
  param->line_prediction = line_prediction;
  param->bit_stream.remaining = data_size;
  param->bit_stream.file_pos = file_offset;
  param->bit_stream.input = image->input;
  param->bit_stream.bytes = image->bytes;
  param->bit_stream.bytes_size = image->bytes_size;
  crxFillBuffer(&param->bit_stream);
  return 0;
}

int crxSetupSubbandData(CrxImage* image, CrxPlaneComp* comp, const CrxTile* tile, int64_t offset, int part) {
  const int L = image->level_count;
  CrxSubband* bands = comp->subbands;
  size_t total = 0;
  for (int i = 0; i < image->subband_count; i++) {
    bands[i].band_size = bands[i].width * 4;
    total += (size_t)bands[i].band_size;
  }
  const size_t wavelet_at = (total + 7) & ~(size_t)7;
  std::vector<uint32_t> out_w(L), out_h(L);
  if (L) {
    total = wavelet_at + sizeof(CrxWaveletTransform) * L;
    for (int l = 0; l < L; l++) {
      out_w[l] = l < L - 1 ? bands[3 * l + 5].width : tile->width;
      out_h[l] = l < L - 1 ? bands[3 * l + 4].height : tile->height;
      total += 8 * (size_t)out_w[l] * 4;
    }
  }
  CrxPlaneMemory* mem = plane_memory_of(image, comp, part);
  comp->comp_buffer = nullptr;
  if (!mem) return -1;
  if (mem->block_size < total) {
    crxReleaseBlock(image, mem->block);
    mem->block = nullptr;
    mem->block_size = 0;
    mem->block = crxAlloc(image, total, false);
    if (!mem->block) return -1;
    mem->block_size = total;
  }
  uint8_t* block = (uint8_t*)mem->block;
  comp->comp_buffer = block;
  uint8_t* at = block;
  for (int i = 0; i < image->subband_count; i++) {
    bands[i].band_buffer = (int32_t*)at;
    at += bands[i].band_size;
    bands[i].data_file_offset = image->data_start + offset + bands[i].data_offset;
  }
  comp->wavelets = nullptr;
  if (L) {
    comp->wavelets = (CrxWaveletTransform*)(block + wavelet_at);
    int32_t* line = (int32_t*)(comp->wavelets + L);
    for (int l = 0; l < L; l++) {
      CrxWaveletTransform& wv = comp->wavelets[l];
      wv.band_lines[0] = l == 0 ? bands[0].band_buffer : nullptr;
      for (int k = 1; k < 4; k++) wv.band_lines[k] = bands[3 * l + k].band_buffer;
      for (int k = 0; k < 8; k++) {
        wv.lines[k] = line;
        line += out_w[l];
      }
      wv.cur_line = wv.ready_lines = 0;
      wv.ring_pos = 0;
      wv.width = (uint16_t)out_w[l];
      wv.height = (uint16_t)out_h[l];
    }
  }
  for (int i = 0; i < image->subband_count; i++) {
    bands[i].band_param = nullptr;
    if (!bands[i].data_size) continue;
    const bool pred = i == 0 ? comp->line_prediction : false;
    const int32_t mask = (i == 0 && pred) ? comp->rounding_mask : 0;
    if (crxParamInit(image, &mem->params[i], bands[i].data_file_offset, bands[i].data_size,
                     bands[i].width, bands[i].height, pred, mask))
      return -1;
    bands[i].band_param = mem->params[i];
  }
  return 0;
}

// ---- conversion ----

// The raw sample of a plane's sample: a plane of a four-plane image is one
// position of every 2 x 2 cell of the mosaic.
static inline uint16_t& crx_out(CrxImage* image, int plane, int64_t row, int64_t col) {
  if (image->plane_count != 4) return image->out.at((size_t)row, (size_t)col);
  const uint8_t* at = image->plane_offset[plane];
  return image->out.at((size_t)(2 * row + at[0]), (size_t)(2 * col + at[1]));
}

void crxConvertPlaneLine(CrxImage* image, int image_row, int image_col, int plane,
                         const int32_t* line, int length) {
  const int64_t w = image->plane_width;
  if (line) {
    if (length < 1) return;
    const int b = image->bits_per_sample;
    if (image->encoding_type == 3) {
      if (!image->plane_buffer) return;  // 8-bit type 3 is refused before decoding
      int16_t* out = image->plane_buffer + image_col + w * (image_row + (int64_t)plane * image->plane_height);
      for (int i = 0; i < length; i++) out[i] = (int16_t)line[i];
      return;
    }
    if (image->encoding_type == 1) {
      const int32_t lo = -(1 << (b - 1)), hi = (1 << (b - 1)) - 1;
      for (int i = 0; i < length; i++)
        crx_out(image, plane, image_row, image_col + i) = (uint16_t)(int16_t)std::min(std::max(line[i], lo), hi);
      return;
    }
    // Values offset by the median and clamped to 0..top; clamped first, so
    // hostile values near the int limits do not overflow.
    const int32_t median = 1 << (b - 1), lo = -median, hi = (1 << b) - 1 - median;
    if (image->plane_count == 1) {
      uint16_t* out = &image->out.at(image_row, image_col);
      if (corvid_plane_view<uint16_t>::checked) image->out.at(image_row, (size_t)image_col + length - 1);
      for (int i = 0; i < length; i++) out[i] = (uint16_t)(std::min(std::max(line[i], lo), hi) + median);
    } else if (image->plane_count == 4) {
      // Every other sample of one raw row: the row's address is found once
      // (both ends checked in checked builds).
      const uint8_t* at = image->plane_offset[plane];
      const size_t raw_row = 2 * (size_t)image_row + at[0], first = 2 * (size_t)image_col + at[1];
      uint16_t* out = &image->out.at(raw_row, first);
      if (corvid_plane_view<uint16_t>::checked) image->out.at(raw_row, first + 2 * ((size_t)length - 1));
      for (int i = 0; i < length; i++) out[2 * i] = (uint16_t)(std::min(std::max(line[i], lo), hi) + median);
    }
    return;
  }
  if (image->encoding_type != 3 || !image->plane_buffer || !w) return;
  const int m = image->median_bits;
  const int32_t top = (1 << m) - 1;
  const int16_t* Y = image->plane_buffer + w * image_row;
  const int16_t* Cb = Y + w * image->plane_height;
  const int16_t* D = Cb + w * image->plane_height;
  const int16_t* Cr = D + w * image->plane_height;
  for (int64_t c = 0; c < w; c++) {
    const int32_t base = Y[c] * 1024 + (1024 << (m - 1));
    const int32_t R = base + 1510 * Cr[c];
    const int32_t g = base - 168 * Cb[c] - 585 * Cr[c];
    int32_t G = 2 * (int32_t)(((uint32_t)std::abs(g) + 512) >> 10);
    if (g < 0) G = -G;
    const int32_t s1 = G + D[c], s2 = G - D[c];
    const int32_t B = base + 1927 * Cb[c];
    crx_out(image, 0, image_row, c) = (uint16_t)(R < -512 ? 0 : std::min((R + 512) >> 10, top));
    crx_out(image, 1, image_row, c) = (uint16_t)(s1 < -1 ? 0 : std::min((s1 + 1) >> 1, top));
    crx_out(image, 2, image_row, c) = (uint16_t)(s2 < -1 ? 0 : std::min((s2 + 1) >> 1, top));
    crx_out(image, 3, image_row, c) = (uint16_t)(B < -512 ? 0 : std::min((B + 512) >> 10, top));
  }
}

// ---- plane decoding and the loader ----

// Decodes one tile of one plane; `lines` counts the lines written to the
// image, also when the tile fails part way.
static int crxDecodeTile(CrxImage* img, CrxTile& tile, unsigned plane, int part, int image_row, int image_col,
                         int& lines) {
  lines = 0;
  CrxPlaneComp* comp = tile.comps + plane;
  const int64_t offset = tile.data_offset + tile.qp_data_size + tile.extra_size + comp->data_offset;
  if (crxSetupSubbandData(img, comp, &tile, offset, part)) return -1;
  const int L = img->level_count;
  if (L) {
    if (crxIdwt53FilterInitialize(comp, L, tile.q_steps)) return -1;
    for (int i = 0; i < tile.height; i++, lines++) {
      if (crxIdwt53FilterDecode(comp, L - 1, tile.q_steps)) return -1;
      crxIdwt53FilterTransform(comp, L - 1);
      const int32_t* line = crxIdwt53FilterGetLine(comp, L - 1);
      crxConvertPlaneLine(img, image_row + i, image_col, plane, line, tile.width);
    }
    return 0;
  }
  CrxSubband& band = comp->subbands[0];
  if (!band.data_size) {
    // A tile without coded data is written as zero coefficients; the plane
    // goes on with its next tile.
    memset(band.band_buffer, 0, band.band_size);
    for (int i = 0; i < tile.height; i++)
      crxConvertPlaneLine(img, image_row + i, image_col, plane, band.band_buffer, tile.width);
    lines = tile.height;
    return 0;
  }
  // Each line is converted from the band reader's own line store.
  for (int i = 0; i < tile.height; i++, lines++) {
    if (crxDecodeLine(band.band_param, nullptr)) return -1;
    crxConvertPlaneLine(img, image_row + i, image_col, plane, band.band_param->cur_line + 1, tile.width);
  }
  return 0;
}

// Sets to 0 the samples of `plane` that its tiles from `first` on (in grid
// order, the first of them from line `line` on) would have written: neither
// the raw image nor the colour-difference planes' buffer is cleared before
// the planes are decoded, and that buffer is converted whole afterwards.
static void crxClearPlaneRest(CrxImage* img, uint32_t plane, int first, int line) {
  const bool buffered = img->encoding_type == 3;
  if (buffered && !img->plane_buffer) return;
  const int64_t w = img->plane_width;
  int image_row = 0;
  for (int tr = 0; tr < img->tile_rows; tr++) {
    int image_col = 0;
    for (int tc = 0; tc < img->tile_cols; tc++) {
      const int index = tr * img->tile_cols + tc;
      const CrxTile& tile = img->tiles[index];
      if (index >= first)
        for (int r = index == first ? line : 0; r < tile.height; r++)
          for (int c = 0; c < tile.width; c++) {
            const int64_t row = image_row + r, col = image_col + c;
            if (buffered) img->plane_buffer[col + w * (row + (int64_t)plane * img->plane_height)] = 0;
            else crx_out(img, (int)plane, row, col) = 0;
          }
      image_col += tile.width;
    }
    image_row += img->tiles[tr * img->tile_cols].height;
  }
}

// The tiles of part `part` of `parts` of a plane: a run of the grid's
// tiles in grid order, [*first, *end).
static void crxPartTiles(const CrxImage* img, int part, int parts, int* first, int* end) {
  const int64_t n = (int64_t)img->tile_rows * img->tile_cols;
  *first = (int)(n * part / parts);
  *end = (int)(n * (part + 1) / parts);
}

// Decodes the tiles of one part of a plane in grid order, each at its place
// in the image; stops at the first tile that fails or throws and notes
// where (and what it threw).
static void crxDecodePartTiles(CrxImage* img, uint32_t plane, int part, int parts) {
  CrxPartEnd& end_of_part = img->part_end[plane][part];
  end_of_part = CrxPartEnd{-1, 0, nullptr, {}, {}};
  crx_last_read = corvid_read_end_t{};
  int first, end;
  crxPartTiles(img, part, parts, &first, &end);
  int image_row = 0;
  for (int tr = 0; tr < img->tile_rows; tr++) {
    int image_col = 0;
    for (int tc = 0; tc < img->tile_cols; tc++) {
      const int index = tr * img->tile_cols + tc;
      CrxTile& tile = img->tiles[index];
      if (index >= first && index < end) {
        int lines = 0;
        try {
          if (crxDecodeTile(img, tile, plane, part, image_row, image_col, lines)) {
            end_of_part.tile = index;
            end_of_part.lines = lines;
            end_of_part.read_end = crx_last_read;
            return;
          }
        } catch (...) {
          end_of_part.tile = index;
          end_of_part.lines = lines;
          end_of_part.thrown = std::current_exception();
          end_of_part.reason = corvid_noted_failure();
          return;
        }
      }
      image_col += tile.width;
    }
    image_row += img->tiles[tr * img->tile_cols].height;
  }
}

// The first part of a plane, in grid order, that stopped at a failed tile;
// null when none did.
static const CrxPartEnd* crxFirstFailedPart(const CrxImage* img, uint32_t plane, int parts) {
  for (int part = 0; part < parts; part++)
    if (img->part_end[plane][part].tile >= 0) return &img->part_end[plane][part];
  return nullptr;
}

// The input after the last read of the part whose failed tile failed the
// plane: the data error is judged from there.
static corvid_read_end_t crxFailedReadEnd(const CrxImage* img, uint32_t plane, int parts) {
  const CrxPartEnd* failed = crxFirstFailedPart(img, plane, parts);
  return failed ? failed->read_end : corvid_read_end_t{};
}

// Once every part of a plane has run, what the plane decoded in grid order
// would have met at its first failed tile: that tile's error thrown again,
// or -1 after setting to 0 what the plane would not have written, from the
// tile's failed line on; 0 when every tile decoded.
static int crxEndPartTiles(CrxImage* img, uint32_t plane, int parts) {
  const CrxPartEnd* failed = crxFirstFailedPart(img, plane, parts);
  if (!failed) return 0;
  if (failed->thrown) corvid_rethrow(failed->thrown, failed->reason);
  crxClearPlaneRest(img, plane, failed->tile, failed->lines);
  return -1;
}

// Decodes every tile of one plane in grid order; -1 at the first tile that
// fails (the rest of the plane is not decoded and reads 0).
static int crxDecodePlaneTiles(CrxImage* img, uint32_t plane) {
  crxDecodePartTiles(img, plane, 0, 1);
  return crxEndPartTiles(img, plane, 1);
}

// The plane geometry of a track header: the planes of a four-plane image
// are half its size. False for a header the codec refuses (8 bits of type 3
// has no colour-difference store).
static bool crxPlaneHeader(crx_data_header_t& hdr) {
  if (hdr.plane_count == 4) {
    hdr.width >>= 1;
    hdr.height >>= 1;
    hdr.tile_width >>= 1;
    hdr.tile_height >>= 1;
  }
  return !(hdr.encoding_type == 3 && hdr.bits_per_sample <= 8);
}

int Corvid::crxDecodePlane(void* p, uint32_t plane) {
  return crxDecodePlaneTiles((CrxImage*)p, plane);
}

int Corvid::crxPlaneParts(void* p, int threads) {
  const CrxImage* img = (const CrxImage*)p;
  const int tiles = img->tile_rows * img->tile_cols;
  const int per_plane = img->plane_count ? threads / img->plane_count : 1;
  return std::max(1, std::min({tiles, per_plane, (int)CRX_MAX_PLANE_PARTS}));
}

void Corvid::crxDecodePlanePart(void* p, uint32_t plane, int part, int parts) {
  crxDecodePartTiles((CrxImage*)p, plane, part, parts);
}

int Corvid::crxEndPlaneParts(void* p, uint32_t plane, int parts) {
  return crxEndPartTiles((CrxImage*)p, plane, parts);
}

void Corvid::crxLoadDecodeLoop(void* image, int plane_count) {
  // Planes, and runs of their tiles where the threads outnumber the planes,
  // side by side on the threads the object allows, in order on one; each
  // failed plane counts one data error once all are done, judged by the
  // input as its failed part's last read left it, so a run ends alike on
  // any number of threads.
  const int threads = corvid_tile_threads(imgdata.options.dng_tile_threads);
  if (threads < 2) {
    for (int plane = 0; plane < plane_count; plane++)
      if (crxDecodePlane(image, (uint32_t)plane))
        derror("CRX: plane cannot be decoded", crxFailedReadEnd((CrxImage*)image, (uint32_t)plane, 1));
    return;
  }
  const int parts = crxPlaneParts(image, threads);
  corvid_for_each_unit(plane_count * parts, threads, [&](int unit) {
    crxDecodePlanePart(image, (uint32_t)(unit % plane_count), unit / plane_count, parts);
  });
  for (int plane = 0; plane < plane_count; plane++)
    if (crxEndPlaneParts(image, (uint32_t)plane, parts))
      derror("CRX: plane cannot be decoded", crxFailedReadEnd((CrxImage*)image, (uint32_t)plane, parts));
}

void Corvid::crxConvertPlaneLineDf(void* image, int row) {
  crxConvertPlaneLine((CrxImage*)image, row, 0, 0, nullptr, 0);
}

void Corvid::crxLoadFinalizeLoopE3(void* image, int row_count) {
  for (int row = 0; row < row_count; row++) crxConvertPlaneLineDf(image, row);
}

void Corvid::crxLoadRaw() {
  const int track = crx_track_selected;
  // A track index outside the table is refused: no header beyond it is read.
  if (track < 0 || track >= CORVID_CRX_TRACKS) {
    derrorf(-1, "CRX: track %d outside the track table", track);
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "CRX: track %d outside the track table", track);
  }
  crx_data_header_t hdr = crx_header[track];
  // The planes are written with the raw image's row length: it must match.
  if (hdr.width <= 0 || hdr.height <= 0 || imgdata.sizes.raw_width != hdr.width ||
      imgdata.sizes.raw_height < hdr.height)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "CRX: image %dx%d does not fit the raw size", hdr.width, hdr.height);
  const long long data_size = unpacker_data.data_size, data_offset = unpacker_data.data_offset;
  if (data_size < hdr.header_block_size) derror("CRX: header block larger than the data", data_offset);
  if (!crxPlaneHeader(hdr))
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "CRX: %d-bit data with encoding 3", hdr.bits_per_sample);
  if (hdr.header_block_size <= 0 || !imgdata.raw.raw_image)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, data_offset, "CRX: no header block or no raw buffer");
  imgdata.color.maximum = (1u << hdr.bits_per_sample) - 1;
  Corvid_abstract_datastream* in = internal_data.input;
  // A header block that cannot be in the file is not allocated first: the
  // size comes from the file and may claim gigabytes.
  if (hdr.header_block_size > in->size() - data_offset)
    corvid_fail(CORVID_EXC_END_OF_DATA, data_offset, "CRX: header block of %d bytes past the end of the file",
                hdr.header_block_size);
  std::vector<uint8_t> block((size_t)hdr.header_block_size, 0);
  in->lock();
  in->seek(data_offset, SEEK_SET);
  const int got = in->read(block.data(), 1, block.size());
  in->unlock();
  if (got < (int)block.size())
    corvid_fail(CORVID_EXC_END_OF_DATA, data_offset, "CRX: header block cut short (%d of %zu bytes)", got,
                block.size());
  struct Release {
    CrxImage* image;
    ~Release() {
      crxFreeImageData(image);
      delete image;
    }
  } release{new CrxImage()};
  CrxImage* image = release.image;
  image->input = in;
  const corvid_plane_view<uint16_t> raw(imgdata.raw.raw_image, imgdata.sizes.raw_width,
                                        imgdata.sizes.raw_height);
  if (crxSetupImageData(&hdr, image, raw, data_offset, data_size, block.data(), (int64_t)block.size()))
    corvid_fail(CORVID_EXC_CORRUPT_DATA, data_offset, "CRX: tile and plane headers do not fit the image");
  // The raw block is not cleared before the loader runs: samples the planes
  // do not reach read 0. Only one plane, or four in 2 x 2 cells, fill the
  // raw image (colour-difference planes only through their buffer); any
  // other layout clears it whole first.
  const int scale = image->plane_count == 4 ? 2 : 1;
  const corvid_image_sizes_t& S = imgdata.sizes;
  if ((image->plane_count != 1 && image->plane_count != 4) ||
      (image->encoding_type == 3 && !image->plane_buffer) || S.raw_height > scale * image->plane_height ||
      S.raw_width > scale * image->plane_width)
    zero_raw_rows(0);
  crxLoadDecodeLoop(image, image->plane_count);
  if (image->encoding_type == 3) crxLoadFinalizeLoopE3(image, image->plane_height);
}

int crxDecodeSample(const crx_data_header_t& header, const uint8_t* data, size_t size,
                    corvid_plane_view<uint16_t> out, int* errors) {
  if (!crx_header_usable(header)) return -1;
  crx_data_header_t hdr = header;
  if (hdr.width <= 0 || hdr.height <= 0 || out.width() < (size_t)hdr.width || out.height() < (size_t)hdr.height)
    return -1;
  if (!crxPlaneHeader(hdr)) return -1;
  if (hdr.header_block_size <= 0 || (uint64_t)hdr.header_block_size > size) return -1;
  std::unique_ptr<CrxImage> image(new CrxImage());
  image->bytes = data;
  image->bytes_size = (int64_t)size;
  int result = 0;
  try {
    if (crxSetupImageData(&hdr, image.get(), out, 0, (int64_t)size, data, hdr.header_block_size))
      result = -1;
    for (int plane = 0; !result && plane < image->plane_count; plane++)
      if (crxDecodePlaneTiles(image.get(), (uint32_t)plane) && errors) ++*errors;
    if (!result && image->encoding_type == 3)
      for (int row = 0; row < image->plane_height; row++) crxConvertPlaneLine(image.get(), row, 0, 0, nullptr, 0);
  } catch (...) {
    result = -1;
  }
  crxFreeImageData(image.get());
  return result;
}
