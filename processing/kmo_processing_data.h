#pragma once
// The parameters with which a raw processor's current raw image is rendered:
// by the CPU renderer, or by the GPU scene through the accessors below, which
// put the values in the form the shaders take.
#include <QMatrix4x4>
#include <QVector>
#include <QtGlobal>
#include <array>

class KMO_ProcessingScene;

// Bits of KMO_Processing_data_t::flags besides the image kinds.
enum : quint32 {
  PROC_FLAG_KINDS = 0xFFFF,          // image kinds the GPU may render
  PROC_FLAG_HALF_FLOAT = 0x40000,    // float data go to the GPU as half floats
  PROC_FLAG_HALF_ON_CPU = 0x80000,   // with 0x40000: the half-float copy is made here
  PROC_FLAG_OEUE_ON_GPU = 0x100000,  // over- and under-exposure marks on the GPU
  PROC_FLAG_HALF_BAYER = 0x200000,   // half-size Bayer shader for kind 0x002
};

// Image kind codes: what kind of raw data the current image holds.
enum : quint32 {
  KIND_MONOCHROME = 0x001,
  KIND_BAYER3 = 0x002,  // 2x2 Bayer pattern, three colours
  KIND_BAYER4 = 0x004,  // 2x2 Bayer pattern, four colours
  KIND_LINEAR3 = 0x008,
  KIND_LINEAR4 = 0x010,
  KIND_XTRANS = 0x020,       // X-Trans at full size
  KIND_XTRANS_HALF = 0x040,  // X-Trans at half size ("HighSpeedXTrans")
  KIND_ROTATED3 = 0x080,     // 45-degree rotated sensor, three colours
  KIND_ROTATED4 = 0x100,
  KIND_OTHER_PATTERN = 0x200,   // a Bayer-type code that is not one of the 2x2 codes
  KIND_SMALL_FILTERS = 0x8000,  // filters codes 1 to 999 other than X-Trans
};

struct KMO_Processing_data_t {
  quint32 flags = 0;                       // GPU processing options; 0 when the GPU does not render
  quint32 gpuCaps = 0;                     // the image kind while the GPU renders the image, else 0
  quint32 filters = 0;                     // the image's filters code, copied in before each rendering
  QVector<uchar> lut;                      // display value of every level 0..65535
  QVector<quint32> lutRGBA;                // the same as packed grey RGBA pixels
  QVector<uchar> codeTable;                // logarithmic 8-bit code of every level
  float whiteLevel = 1.0f;                 // data value shown as full scale
  std::array<float, 4> wb = {1, 1, 1, 1};  // multipliers of colour indices 0 to 3
  float matrix[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};  // row c gives output channel c
  float exposureScale = -1.0f;  // exposure the GPU applies; -1 when built into lut
  quint32 generation = 0;
  KMO_ProcessingScene* scene = nullptr;  // not owned; null when GPU rendering is off
  qint32 outputSpace = -1;               // colour-space override; -1: the processor's own

  KMO_Processing_data_t();

  // The colour matrix for "colormatrix": rows 0..2 of `matrix` and a zero
  // row 3, transposed, so that a row vector times it gives the outputs.
  QMatrix4x4 GPUColormatrix() const;
  // The white balance normalised to its smallest value and the white level.
  std::array<float, 4> GPUWhiteBalance() const;
  // The white balance normalised to its smallest value only.
  std::array<float, 4> GPUWhiteBalanceNotNorm() const;
  // Row q holds 1.0 in the column of the colour of the q-th site of the 2x2
  // cell at (row, col): (row, col), (row, col + 1), (row', col),
  // (row', col + 1), with row' the row below (row <= 0) or above.
  QMatrix4x4 GPUHalfBayerPattern(int row, int col) const;
  // Column and row of the red site within the 2x2 cell.
  std::array<float, 2> GPUfirstRed() const;
};
