// The strip side of the NX1 decoder: header, bit reader, line decoder and
// the conversion of the sample planes into the raw image.
#include "decode/nx1_decoder.h"

#include <algorithm>
#include <cstring>

#include "decode/corvid_data_wrapper.h"
#include "rawlib/core/corvid_const.h"

namespace {

constexpr int32_t kMinWidth = 646;
constexpr int32_t kMinHeight = 436;
constexpr int32_t kBlock = 8;   // samples of one plane in one block
constexpr int32_t kGroup = 4;   // samples sharing one residual width
constexpr int32_t kFlatMotion = 7;
constexpr int32_t kFormat1LineZero = 64;
// Half-sample offsets of motions 0..6.
constexpr int32_t kMotionOffset[7] = {-4, -2, -1, 0, 1, 2, 4};

// A word of the strip; bytes outside it read as 0.
uint32_t loadWord(const DecoderParam* p, uint32_t pos) {
  uint8_t b[4] = {0, 0, 0, 0};
  if (pos < p->stripSize) {
    const uint32_t n = std::min<uint32_t>(4, p->stripSize - pos);
    std::memcpy(b, p->stripStart + pos, n);
  }
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void prime(DecoderParam* p) {
  const uint64_t high = loadWord(p, p->readPos);
  const uint64_t low = loadWord(p, p->readPos + 4);
  p->accumulator = high << 32 | low;
  p->readPos += 8;
  p->bitPos = 0;
}

// The reader advances by whole words; a hostile position can never wrap.
void advanceReadPos(DecoderParam* p, int64_t delta) {
  const int64_t pos = std::clamp<int64_t>(int64_t(p->readPos) + delta, 0, int64_t(UINT32_MAX) - 16);
  p->readPos = uint32_t(pos);
}

// Plane sample counts of a line: plane 1 on even lines, plane 2 on odd ones.
void GetBlockSize(DecoderParam* p, int32_t line) {
  p->blockSize[0] = kBlock;
  p->blockSize[1] = (line & 1) ? 0 : kBlock;
  p->blockSize[2] = (line & 1) ? kBlock : 0;
}

// Line of plane `plane` that holds image line `line`.
int32_t planeLine(int32_t plane, int32_t line) { return plane == 0 ? line : line / 2; }

uint16_t* lineAt(DecoderParam* p, int32_t plane, int32_t line) {
  return p->plane[plane].data() + size_t(line) * size_t(p->lineLength[plane]);
}

// The three plane positions of a block at column d: plane 0 at line a,
// planes 1 and 2 at line a / 2.
void GetOffset(DecoderParam* p, int32_t a, int32_t d, uint16_t* out[3]) {
  for (int32_t q = 0; q < 3; ++q) out[q] = lineAt(p, q, planeLine(q, a)) + d;
}

void get_errorbound(DecoderParam* p, int32_t d, int32_t& e) {
  if (!p->errorBoundUpdates || (d / kBlock) % p->errorBoundPeriod != 0) return;
  switch (getbits(p, 2)) {
    case 3:
      e = int32_t(getbits(p, 12));
      break;
    case 2:
      e += p->errorBoundStep;
      break;
    case 1:
      e -= p->errorBoundStep;
      break;
    default:
      break;
  }
}

void get_motion(DecoderParam* p, int32_t& motion) {
  const uint32_t g = getbits(p, 1);
  if (p->flags & NX1_FLAG_TWO_WAY_MOTION) motion = g ? 3 : kFlatMotion;
  else if (g == 0) motion = int32_t(getbits(p, 3));
}

uint32_t get_skip_flag(DecoderParam* p) { return (p->flags & NX1_FLAG_NO_SKIP) ? 0 : getbits(p, 1); }

// Residual widths of both groups of every active plane; false for a width
// above bits + 1.
bool get_dynamic_range(DecoderParam* p, uint32_t skip, int32_t context[3][2], int32_t range[3][2]) {
  for (int32_t q = 0; q < 3; ++q) range[q][0] = range[q][1] = 0;
  if (skip) return true;
  uint32_t code[3][2] = {};
  for (int32_t q = 0; q < 3; ++q) {
    if (!p->blockSize[q]) continue;
    code[q][0] = getbits(p, 2);
    code[q][1] = getbits(p, 2);
  }
  const int escapeBits = p->bitDepth >= 16 ? 5 : 4;
  for (int32_t q = 0; q < 3; ++q) {
    if (!p->blockSize[q]) continue;
    for (int32_t g = 0; g < 2; ++g) {
      int32_t w = context[q][0];
      if (code[q][g] == 1) w = context[q][0] + 1;
      else if (code[q][g] == 2) w = context[q][0] - 1;
      else if (code[q][g] == 3) w = int32_t(getbits(p, escapeBits));
      context[q][0] = context[q][1];
      context[q][1] = w;
      if (w > p->bitDepth + 1) return false;
      range[q][g] = w;
    }
  }
  return true;
}

// Sample of a reference line at a column clamped into the line: a motion
// with a negative offset in a line's first block, or past the last sample,
// reads the edge sample.
int32_t referenceSample(const uint16_t* line, int32_t length, int32_t column) {
  return line[std::clamp(column, 0, length - 1)];
}

void GetReconPixel(const uint16_t* source, int32_t length, int32_t d, int32_t motion, int32_t pred[kBlock]) {
  const int32_t o = kMotionOffset[motion];
  const int32_t column = d + (o + 100) / 2 - 50;
  for (int32_t i = 0; i < kBlock; ++i) {
    const int32_t a = referenceSample(source, length, column + i);
    if (o % 2 == 0) pred[i] = a;
    else pred[i] = (a + referenceSample(source, length, column + i + 1) + 1) >> 1;
  }
}

void get_predictor(DecoderParam* p, int32_t line, int32_t d, int32_t c, int32_t motion, int32_t pred[3][kBlock]) {
  for (int32_t q = 0; q < 3; ++q) {
    if (!p->blockSize[q]) continue;
    const int32_t length = p->lineLength[q];
    if (motion == kFlatMotion) {
      const int32_t level = c == 0 ? p->initialLevel : lineAt(p, q, planeLine(q, line))[d - 1];
      std::fill(pred[q], pred[q] + kBlock, level);
      continue;
    }
    // Lines 0 and 1 are always flat, so a reference line exists.
    const int32_t above = q == 0 ? line - 1 : (line - 2) / 2;
    GetReconPixel(lineAt(p, q, std::max(above, 0)), length, d, motion, pred[q]);
  }
}

void addResiduals(DecoderParam* p, int32_t line, int32_t d, int32_t e, const int32_t range[3][2],
                  const int32_t pred[3][kBlock]) {
  const int64_t maxval = (int64_t(1) << p->bitDepth) - 1;
  for (int32_t q = 0; q < 3; ++q) {
    if (!p->blockSize[q]) continue;
    uint16_t* out = lineAt(p, q, planeLine(q, line)) + d;
    for (int32_t g = 0; g < 2; ++g) {
      const int32_t w = range[q][g];
      for (int32_t i = g * kGroup; i < (g + 1) * kGroup; ++i) {
        const int64_t residual = w <= 0 ? e : int64_t(getbits_sign(p, w)) * (2 * int64_t(e) + 1) + e;
        out[i] = uint16_t(std::clamp<int64_t>(pred[q][i] + residual, 0, maxval));
      }
    }
  }
}

}  // namespace

void bitstream_init(DecoderParam* p) {
  p->readPos = 0;
  p->accumulator = 0;
  p->bitPos = -1;
}

uint32_t getbits(DecoderParam* p, int n) {
  if (p->bitPos < 0) prime(p);
  if (n <= 0) return 0;
  const uint32_t value = uint32_t(p->accumulator >> (64 - n));
  p->accumulator <<= n;
  p->bitPos += n;
  if (p->bitPos >= 32) {
    p->bitPos -= 32;
    p->accumulator |= uint64_t(loadWord(p, p->readPos)) << p->bitPos;
    p->readPos += 4;
  }
  return value;
}

int32_t getbits_sign(DecoderParam* p, int n) {
  if (n <= 0) return 0;
  const uint32_t value = getbits(p, n);
  const uint32_t sign = 1u << (n - 1);
  return int32_t((value ^ sign) - sign);
}

void SetBitstreamPos_128bit(DecoderParam* p, int32_t) {
  // Every line starts at the first 16-byte boundary at or after the end of
  // the data before it.
  switch (p->readPos % 16) {
    case 4:
      advanceReadPos(p, -4);
      break;
    case 12:
      advanceReadPos(p, 4);
      break;
    case 8:
      advanceReadPos(p, p->bitPos != 0 ? 8 : -8);
      break;
    default:
      break;
  }
  p->accumulator = 0;
  p->bitPos = -1;
}

void SetBitstreamPos_64bit(DecoderParam* p, int32_t line) {
  if (line == 0) p->readPos = kFormat1LineZero;
  else if (p->readPos % 32 != 0) advanceReadPos(p, -16);
  p->accumulator = 0;
  p->bitPos = -1;
}

void SetBitstreamPos(DecoderParam* p, int32_t line) {
  if (p->lineStart64) SetBitstreamPos_64bit(p, line);
  else SetBitstreamPos_128bit(p, line);
}

namespace {

// One header field: where it goes (null: not used) and its width in bits.
struct HeaderField {
  int32_t DecoderParam::*field;
  int bits;
};

// The 128 header bits after the version, in stream order.
constexpr HeaderField kFormat1Header[] = {
    {&DecoderParam::cfaPhase, 4},    {&DecoderParam::bitDepth, 4},         {&DecoderParam::width, 16},
    {&DecoderParam::height, 16},     {&DecoderParam::errorBoundPeriod, 4}, {nullptr, 4},
    {&DecoderParam::tileWidth, 16},  {nullptr, 24},                        {&DecoderParam::errorBoundStep, 8},
    {nullptr, 2},                    {&DecoderParam::initialLevel, 14},
};
constexpr HeaderField kFormat2Header[] = {
    {&DecoderParam::cfaPhase, 4},  {&DecoderParam::bitDepth, 4},         {&DecoderParam::errorBoundPeriod, 4},
    {nullptr, 4},                  {&DecoderParam::width, 16},           {&DecoderParam::height, 16},
    {&DecoderParam::tileWidth, 16}, {nullptr, 4},                        {&DecoderParam::flags, 4},
    {nullptr, 16},                 {&DecoderParam::errorBoundStep, 8},   {nullptr, 2},
    {&DecoderParam::initialLevel, 14},
};

template <size_t N>
void readHeaderFields(DecoderParam* p, const HeaderField (&fields)[N]) {
  for (const HeaderField& f : fields) {
    const int32_t value = int32_t(getbits(p, f.bits));
    if (f.field) p->*f.field = value;
  }
}

}  // namespace

int32_t ReadImageHeader(DecoderParam* p) {
  const uint64_t start = std::min<uint64_t>(p->stripOffset, p->fileSize);
  p->stripStart = p->fileImage + start;
  p->stripSize = uint32_t(std::min<uint64_t>(p->stripByteCount, p->fileSize - start));
  bitstream_init(p);
  p->version = int32_t(getbits(p, 16));
  p->format1 = p->version <= kNx1LastFormat1Version;
  if (p->format1) {
    readHeaderFields(p, kFormat1Header);
    p->flags = NX1_FLAG_NO_SKIP | NX1_FLAG_TWO_WAY_MOTION | NX1_FLAG_NO_EB_UPDATES;
    p->errorBoundUpdates = 0;
  } else {
    readHeaderFields(p, kFormat2Header);
    p->bitDepth += 1;  // format 2 stores the depth less one
    p->errorBoundUpdates = (p->flags & NX1_FLAG_NO_EB_UPDATES) ? 0 : 1;
  }
  p->lineStart64 = p->format1 != 0;
  p->tiled = p->tileWidth != 0 && p->tileWidth < p->width;
  if (p->width < kMinWidth || p->height < kMinHeight) return 0;
  // A period of 0 would divide by zero in the block test.
  if (p->errorBoundUpdates && p->errorBoundPeriod == 0) return 0;
  return 1;
}

void InitDecoderSeq(DecoderParam* p) {
  const int32_t length = ((p->width / 2 + kBlock - 1) / kBlock) * kBlock;
  for (int32_t q = 0; q < 3; ++q) {
    p->lineLength[q] = length;
    const size_t lines = q == 0 ? size_t(p->height) : size_t(p->height + 1) / 2;
    p->plane[q].assign(lines * size_t(length), 0);
  }
  p->lineCount = p->height;
  if (!p->tiled) p->tileWidth = length;
}

void CloseDecoderSeq(DecoderParam* p) {
  for (auto& plane : p->plane) std::vector<uint16_t>().swap(plane);
}

int32_t CurrLineProcess_NL(DecoderParam* p, int32_t a, int32_t context[3][2]) {
  GetBlockSize(p, a);
  int32_t e = 0;
  const int32_t m = a < 2 ? 7 : 4;
  int32_t motion = kFlatMotion;
  int32_t c = 0;
  const int32_t length = p->lineLength[0];
  for (int32_t d = 0; d < length; d += kBlock) {
    if (c == 0) {
      for (int32_t q = 0; q < 3; ++q) context[q][0] = context[q][1] = m;
      motion = kFlatMotion;
    }
    get_errorbound(p, d, e);
    get_motion(p, motion);
    if (a < 2 && motion != kFlatMotion) return 1;
    const uint32_t skip = get_skip_flag(p);
    int32_t range[3][2];
    if (!get_dynamic_range(p, skip, context, range)) return 2;
    int32_t pred[3][kBlock];
    get_predictor(p, a, d, c, motion, pred);
    addResiduals(p, a, d, e, range, pred);
    c = c + kBlock >= p->tileWidth ? 0 : c + kBlock;
  }
  return 0;
}

void ReconFormatConvert(uint16_t* raw, DecoderParam* p) {
  const size_t pitch = size_t(p->width);
  const int32_t half = p->width / 2;
  int32_t p0 = 1, p1 = 0;
  if (((p->cfaPhase >> 2) & 1) != ((p->cfaPhase >> 3) & 1)) p0 = 0, p1 = 1;
  for (int32_t r = 0; r < p->height; r += 2) {
    const bool second = r + 1 < p->height;
    uint16_t* line[3];
    GetOffset(p, r, 0, line);
    const uint16_t* below = second ? lineAt(p, 0, r + 1) : nullptr;
    uint16_t* row0 = raw + size_t(r) * pitch;
    uint16_t* row1 = second ? row0 + pitch : nullptr;
    for (int32_t i = 0; i < half; ++i) {
      if (p->format1) {
        row0[2 * i] = line[0][i];
        if (!second) continue;
        row0[2 * i + 1] = below[i];
        row1[2 * i] = line[1][i];
        row1[2 * i + 1] = line[2][i];
      } else {
        row0[2 * i + p0] = line[0][i];
        row0[2 * i + p1] = line[1][i];
        if (!second) continue;
        row1[2 * i + p1] = below[i];
        row1[2 * i + p0] = line[2][i];
      }
    }
  }
}

int32_t CVDC_Decode(CorvidData_wrapper* wrapper, DecoderParam* p, uint16_t* raw) {
  if (!ReadImageHeader(p)) return -1;
  // The output rows use the header width as pitch: the header must fit the
  // image it is written into.
  if (!raw || p->width > p->outputWidth || p->height > p->outputHeight) return -1;
  InitDecoderSeq(p);
  // The line context lives in the decoder object when there is one.
  int32_t local[3][2] = {};
  int32_t(*context)[2] = wrapper ? wrapper->nx1Scratch : local;
  for (int32_t a = 0; a < p->height; ++a) {
    if (wrapper) wrapper->checkCancel();
    SetBitstreamPos(p, a);
    if (CurrLineProcess_NL(p, a, context) != 0) throw CORVID_EXC_BAD_RAW_DATA;
  }
  ReconFormatConvert(raw, p);
  CloseDecoderSeq(p);
  return 0;
}
