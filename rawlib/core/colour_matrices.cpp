// Camera tables and colour-matrix arithmetic: the supported camera list,
// the colour-matrix table lookup, camera-to-XYZ into camera-to-RGB, the
// fixed conversions from Adobe RGB and ProPhoto (ROMM) matrices found in
// files, and the colour of a mosaic cell.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "rawlib/core/camera_tables.h"
#include "rawlib/core/corvid_class.h"

// Multiplies the fixed Adobe RGB conversion by the matrix from the file and stores the product as
// camera_matrix. Each row of the constant adds up to about 1, so equal input channels stay equal.
void Corvid::aRGB_coeff(double aRGB_cam[3][3]) {
  static const double rgb_adobe[3][3] = {
      {1.3982831377, -0.3982830047, 9.64980900741708e-8},
      {6.09219200572997e-8, 0.9999999809, 1.33230799934103e-8},
      {2.17237099975343e-8, -0.0429383201, 1.0429382805}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      double v = 0;
      for (int k = 0; k < 3; k++) v += rgb_adobe[i][k] * aRGB_cam[k][j];
      imgdata.color.camera_matrix[i][j] = (float)v;
    }
}

// The same product as in aRGB_coeff, in single precision and with the ProPhoto constants, whose
// rows also add up to about 1.
void Corvid::romm_coeff(float romm_cam[3][3]) {
  static const float rgb_romm[3][3] = {{2.034193f, -0.727420f, -0.306766f},
                                       {-0.228811f, 1.231729f, -0.002922f},
                                       {-0.008565f, -0.153273f, 1.161839f}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      float v = 0;
      for (int k = 0; k < 3; k++) v += rgb_romm[i][k] * romm_cam[k][j];
      imgdata.color.camera_matrix[i][j] = v;
    }
}

// ---- camera tables ----

const char* const* Corvid::cameraList() { return kCameraList; }
int Corvid::cameraCount() { return (int)kCameraListCount; }

namespace {

// XYZ to linear sRGB (D65).
constexpr double kXyzRgb[3][3] = {{0.4124564, 0.3575761, 0.1804375},
                                  {0.2126729, 0.7151522, 0.0721750},
                                  {0.0193339, 0.1191920, 0.9503041}};

// Fixed matrices of a few old cameras, 12 values row by row, used as
// colours x 3.
constexpr float kSimpleCoeff[4][12] = {
    {1.4032f, -0.2231f, -0.1016f, -0.5263f, 1.4816f, 0.017f, -0.0112f, 0.0183f, 0.9113f},
    {2.25f, 0.75f, -1.75f, -0.25f, -0.25f, 0.75f, 0.75f, -0.25f, -0.25f, -1.75f, 0.75f, 2.25f},
    {1.893f, -0.418f, -0.476f, -0.495f, 1.773f, -0.278f, -1.017f, -0.655f, 2.672f},
    {-1.936280f, 1.800443f, -1.448486f, 2.584324f, 1.405365f, -0.524955f, -0.289090f, 0.408680f,
     -1.204965f, 1.082304f, 2.941367f, -1.818705f}};

}  // namespace

// Table order decides: a prefix "D40" also matches "D40X", so a longer prefix has to stand before
// a shorter one, and a maker's empty prefix after all its others. A null model is treated as an
// empty text.
const adobe_coeff_row_t* find_adobe_coeff_row(unsigned maker_index, const char* model) {
  if (!model) model = "";
  for (size_t r = 0; r < kColourMatrixRowCount; r++) {
    const adobe_coeff_row_t& row = kColourMatrixRows[r];
    if ((unsigned)row.maker_index != maker_index) continue;
    const size_t plen = strlen(row.prefix);
    if (!plen || !strncasecmp(model, row.prefix, plen)) return &row;
  }
  return nullptr;
}

// Returns 0 only when the table has no row for the camera; an unusable colour count returns 1 with
// nothing changed. With internal_only set, the levels and camera_from_xyz are still written, but
// rgb_from_camera and the pre-multipliers stay as they are.
int Corvid::adobe_coeff(unsigned make_idx, const char* model, int internal_only) {
  corvid_colordata_t& color = imgdata.color;
  const int colours = imgdata.identity.colors;
  if (colours < 1 || colours > 4) return 1;
  // Black level already measured: level, per-channel mean and pattern mean.
  unsigned long long measured =
      color.black + ((color.black_table[0] + (unsigned long long)color.black_table[1] +
                      color.black_table[2] + color.black_table[3]) >> 2);
  // Entries 4 and 5 give the pattern's size and its cells start at entry 6, so a 2 x 2 pattern
  // uses entries 6 to 9. The cap at 4096 bounds the loop when the size is damaged.
  unsigned long long cells = (unsigned long long)color.black_table[4] * color.black_table[5];
  if (cells > 4096) cells = 4096;
  if (cells) {
    unsigned long long sum = 0;
    for (unsigned long long i = 0; i < cells; i++) sum += color.black_table[6 + i];
    measured += sum / cells;
  }
  const adobe_coeff_row_t* found = find_adobe_coeff_row(make_idx, model);
  if (!found) return 0;
  const adobe_coeff_row_t& row = *found;
  // A DNG file keeps its own black and white levels; the matrix of the row is applied all the
  // same.
  if (!imgdata.identity.dng_version) {
    // A row with 128 always sets the level to 128, while -128 does so only if the measured sum is
    // 0. The table is cleared with it, or its offsets would be added on top of the new level.
    if (row.black > 0 || (row.black < 0 && !measured)) {
      color.black = (unsigned short)(row.black > 0 ? row.black : -row.black);
      memset(color.black_table, 0, sizeof color.black_table);
    }
    if (row.white) color.maximum = (unsigned short)row.white;
  }
  // recycle() sets this flag to 1; it is cleared once a matrix is known.
  internal_output_params.raw_color = 0;
  double cam_xyz[4][3];
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 3; j++) {
      cam_xyz[i][j] = row.trans[i * 3 + j] / 10000.0;
      color.camera_from_xyz[i][j] = (float)cam_xyz[i][j];
    }
  if (!internal_only) cam_xyz_coeff(color.rgb_from_camera, cam_xyz);
  return 1;
}

void Corvid::simple_coeff(int index) {
  if (index < 0 || index > 3) return;
  internal_output_params.raw_color = 0;
  const int colours = imgdata.identity.colors < 0 ? 0
                      : imgdata.identity.colors > 4 ? 4 : imgdata.identity.colors;
  // The colour count is the row stride: with three colours the second row starts at value 3, with
  // four at value 4. Values not listed in the constant are zero.
  for (int i = 0; i < 3; i++)
    for (int c = 0; c < colours; c++)
      imgdata.color.rgb_from_camera[i][c] = kSimpleCoeff[index][i * colours + c];
}

// Turns camera-from-XYZ into camera-from-RGB, scales each row to a sum of 1 so that RGB white
// gives 1 in every channel, then inverts. The scale factors are kept as pre_multipliers.
void Corvid::cam_xyz_coeff(float rgb_cam[3][4], double cam_xyz[4][3]) {
  const int colours = imgdata.identity.colors < 0 ? 0
                      : imgdata.identity.colors > 4 ? 4 : imgdata.identity.colors;
  double cam_rgb[4][3] = {}, inverse[4][3] = {};
  for (int i = 0; i < colours; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++) cam_rgb[i][j] += cam_xyz[i][k] * kXyzRgb[k][j];
  for (int i = 0; i < colours; i++) {
    const double sum = cam_rgb[i][0] + cam_rgb[i][1] + cam_rgb[i][2];
    // Example: a row of 0.1, 0.3, 0.1 has the sum 0.5, becomes 0.2, 0.6, 0.2 and gets the
    // multiplier 2. A row whose sum is near zero or negative is zeroed, so that it adds nothing to
    // the inverse.
    if (sum > 0.00001) {
      for (int j = 0; j < 3; j++) cam_rgb[i][j] /= sum;
      imgdata.color.pre_multipliers[i] = (float)(1 / sum);
    } else {
      for (int j = 0; j < 3; j++) cam_rgb[i][j] = 0;
      imgdata.color.pre_multipliers[i] = 1;
    }
  }
  pseudoinverse(cam_rgb, inverse, colours);
  // The pseudoinverse comes back with one row per colour, so it is transposed here.
  for (int i = 0; i < colours; i++)
    for (int j = 0; j < 3; j++) rgb_cam[j][i] = (float)inverse[i][j];
}

// Computes in x (in^T x in)^-1 by Gauss-Jordan elimination, which also works for four colours,
// where the matrix is not square. The left half of work holds the 3 x 3 product and the right half
// starts as the identity and ends as the inverse. The two arrays must not overlap, since out is
// written while in is still being read.
void Corvid::pseudoinverse(double (*in)[3], double (*out)[3], int size) {
  if (size < 1) return;
  if (size > 4) size = 4;
  double work[3][6];
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 6; j++) work[i][j] = j == i + 3;
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < size; k++) work[i][j] += in[k][i] * in[k][j];
  }
  for (int i = 0; i < 3; i++) {
    const double n = work[i][i];
    // A pivot near zero means the columns are not independent; skipping the division avoids
    // dividing by zero.
    if (fabs(n) > 0.00001)
      for (int j = 0; j < 6; j++) work[i][j] /= n;
    for (int k = 0; k < 3; k++) {
      if (k == i) continue;
      const double f = work[k][i];
      for (int j = 0; j < 6; j++) work[k][j] -= work[i][j] * f;
    }
  }
  for (int i = 0; i < size; i++)
    for (int j = 0; j < 3; j++) {
      out[i][j] = 0;
      for (int k = 0; k < 3; k++) out[i][j] += work[j][k + 3] * in[i][k];
    }
}

size_t Corvid::strnlen(const char* s, size_t n) {
  const char* p = static_cast<const char*>(memchr(s, 0, n));
  return p ? size_t(p - s) : n;
}

// First place where the needle appears, letter case ignored; none in an
// empty text, and an empty needle matches at the start.
char* Corvid::strcasestr(char* haystack, const char* needle) {
  if (!haystack || !needle || !*haystack) return nullptr;
  const size_t nl = strlen(needle);
  for (char* h = haystack; *h; h++)
    if (!strncasecmp(h, needle, nl)) return h;
  return nullptr;
}

// Compares raw bytes, zeros included, and case matters. The length test comes first so that no
// comparison runs past the haystack.
void* Corvid::memmem(char* haystack, size_t haystacklen, char* needle, size_t needlelen) {
  if (!haystack || !needle || needlelen > haystacklen) return nullptr;
  for (size_t i = 0; i + needlelen <= haystacklen; i++)
    if (!memcmp(haystack + i, needle, needlelen)) return haystack + i;
  return nullptr;
}

// Colour of a raw cell. Rows and columns may be negative: every pattern
// wraps them with a true modulo.
int Corvid::fcol(int row, int col) const {
  static const unsigned char leaf[16][16] = {
      {2, 1, 1, 3, 2, 3, 2, 0, 3, 2, 3, 0, 1, 2, 1, 0},
      {0, 3, 0, 2, 0, 1, 3, 1, 0, 1, 1, 2, 0, 3, 3, 2},
      {2, 3, 3, 2, 3, 1, 1, 3, 3, 1, 2, 1, 2, 0, 0, 3},
      {0, 1, 0, 1, 0, 2, 0, 2, 2, 0, 3, 0, 1, 3, 2, 1},
      {3, 1, 1, 2, 0, 1, 0, 2, 1, 3, 1, 3, 0, 1, 3, 0},
      {2, 0, 0, 3, 3, 2, 3, 1, 2, 0, 2, 0, 3, 2, 2, 1},
      {2, 3, 3, 1, 2, 1, 2, 1, 2, 1, 1, 2, 3, 0, 0, 1},
      {1, 0, 0, 2, 3, 0, 0, 3, 0, 3, 0, 3, 2, 1, 2, 3},
      {2, 3, 3, 1, 1, 2, 1, 0, 3, 2, 3, 0, 2, 3, 1, 3},
      {1, 0, 2, 0, 3, 0, 3, 2, 0, 1, 1, 2, 0, 1, 0, 2},
      {0, 1, 1, 3, 3, 2, 2, 1, 1, 3, 3, 0, 2, 1, 3, 2},
      {2, 3, 2, 0, 0, 1, 3, 0, 2, 0, 1, 2, 3, 0, 1, 0},
      {1, 3, 1, 2, 3, 2, 3, 2, 0, 2, 0, 1, 1, 0, 3, 0},
      {0, 2, 0, 3, 1, 0, 0, 1, 1, 3, 3, 2, 3, 2, 2, 1},
      {2, 1, 3, 2, 3, 1, 2, 1, 0, 3, 0, 2, 0, 2, 0, 2},
      {0, 3, 1, 0, 0, 2, 0, 3, 2, 1, 3, 1, 1, 3, 1, 3}};
  const unsigned filters = imgdata.identity.filters;
  // This pattern is anchored to the full raw frame, hence the margins. The AND with 15 on an
  // unsigned value wraps negatives too: -1 becomes 15.
  if (filters == 1)
    return leaf[(unsigned)(row + imgdata.sizes.top_margin) & 15]
               [(unsigned)(col + imgdata.sizes.left_margin) & 15];
  // In C++ -1 % 6 is -1; adding 6 and reducing again gives 5.
  if (filters == 9) return imgdata.identity.xtrans[((row % 6) + 6) % 6][((col % 6) + 6) % 6];
  // The 32 bits hold 8 rows of 2 columns with 2 bits each. Example: with 0x94949494, row 1 and
  // column 1 give cell 3, a shift of 6 and colour 2.
  const unsigned cell = ((unsigned)row & 7) << 1 | ((unsigned)col & 1);
  return (filters >> (cell << 1)) & 3;
}
