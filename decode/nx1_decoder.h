#pragma once
// The Samsung NX1 compressed raw format: a 128-bit strip header, then lines
// coded with per-block motion prediction from the line above, adaptive
// residual widths and an optional error bound. The routines work on the whole
// file image in memory and treat it as hostile: every read stays inside the
// strip and the planes, every write inside the output image.
#include <cstdint>
#include <vector>

class CorvidData_wrapper;

// The TIFF side of the file: the fields of IFD0 and of the primary raw IFD
// that locate the strip.
struct MetaDataParam {
  // One row of the expected-field table: bookkeeping of the fields met.
  struct Field {
    char directory[10];  // "ZerothIFD" or "PriRaw"
    char name[30];
    char status[6];      // "off" until met, then "CHECK"
    char tag[5];         // four hexadecimal digits
    char markM[2];       // "M"
    char markN[5];       // "N"
  };
  static constexpr int kFieldCapacity = 314;

  uint32_t ifd0EntryCount = 0;
  uint32_t primaryRawIfdOffset = 0;
  uint32_t subIfdOffset = 0;
  uint32_t primaryRawEntryCount = 0;
  uint32_t subfileType = 0, imageWidth = 0, imageHeight = 0, bitsPerSample = 0, rawDataType = 0;
  uint32_t stripOffset = 0, samplesPerPixel = 0, rowsPerStrip = 0, stripByteCount = 0;
  Field fields[kFieldCapacity] = {};
  int fieldCount = 0;
};

// The strip side: the file image, the header fields, the bit reader and the
// sample planes of one decode.
struct DecoderParam {
  const uint8_t* fileImage = nullptr;
  uint32_t fileSize = 0;
  uint32_t stripOffset = 0, stripByteCount = 0;
  // Plane 0 has `height` lines, planes 1 and 2 (height + 1) / 2, so that an
  // odd last line still has its chroma line; each line holds lineLength[p].
  std::vector<uint16_t> plane[3];

  // Bit reader: 32-bit little-endian words, most significant bit first.
  const uint8_t* stripStart = nullptr;
  uint32_t stripSize = 0;    // bytes of the strip inside the file image
  uint32_t readPos = 0;      // byte offset from the strip start of the next word to load
  uint64_t accumulator = 0;
  int32_t bitPos = -1;       // bits consumed beyond the top word; -1 not primed
  bool lineStart64 = false;  // the format-1 line start rule (else format 2's)

  int32_t version = 0;
  int32_t errorBoundPeriod = 0, tileWidth = 0, tiled = 0;
  int32_t errorBoundStep = 0, initialLevel = 0;
  int32_t format1 = 0;
  int32_t lineLength[3] = {0, 0, 0};
  int32_t lineCount = 0;
  int32_t width = 0, height = 0, bitDepth = 0;
  int32_t blockSize[3] = {0, 0, 0};
  int32_t cfaPhase = 0, flags = 0;
  int32_t errorBoundUpdates = 0;

  // The output image the strip is decoded into: samples per row and rows.
  int32_t outputWidth = 0, outputHeight = 0;
};

// Header flags.
enum : int32_t {
  NX1_FLAG_NO_SKIP = 0x1,       // blocks carry no skip bit
  NX1_FLAG_TWO_WAY_MOTION = 0x2,// one motion bit: same column above, or flat
  NX1_FLAG_NO_EB_UPDATES = 0x4, // the error bound never changes
};

// Versions up to this one are format 1; later ones format 2.
constexpr int32_t kNx1LastFormat1Version = 0x5632;

// The TIFF side; raises the library's raw-data exception (2) when the file
// is not big-endian TIFF or a directory lies outside the file image.
void SrwParse(DecoderParam* param, MetaDataParam* meta);
void PrimaryRawIFDParse(DecoderParam* param, MetaDataParam* meta);
void setMP(MetaDataParam* meta);
void FieldChecker(MetaDataParam* meta, const char* directory, uint32_t tag);

// Decodes the strip into rawImage (outputWidth x outputHeight samples):
// 0 done, -1 header rejected. Raises exception 2 for a broken line and the
// library's cancelled exception (through the wrapper, when one is given).
int32_t CVDC_Decode(CorvidData_wrapper* wrapper, DecoderParam* param, uint16_t* rawImage);
// 1 accepted, 0 rejected; installs the line start rule of the format.
int32_t ReadImageHeader(DecoderParam* param);
void InitDecoderSeq(DecoderParam* param);
void CloseDecoderSeq(DecoderParam* param);
// 0 ok, 1 a motion other than flat in lines 0 and 1, 2 a range too wide.
int32_t CurrLineProcess_NL(DecoderParam* param, int32_t line, int32_t context[3][2]);
void ReconFormatConvert(uint16_t* rawImage, DecoderParam* param);

// The bit reader.
void bitstream_init(DecoderParam* param);
uint32_t getbits(DecoderParam* param, int n);
int32_t getbits_sign(DecoderParam* param, int n);
void SetBitstreamPos_64bit(DecoderParam* param, int32_t line);
void SetBitstreamPos_128bit(DecoderParam* param, int32_t line);
void SetBitstreamPos(DecoderParam* param, int32_t line);
