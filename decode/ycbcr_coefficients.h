#pragma once
// YCbCr to RGB coefficients by the colour codes of ITU-T H.273.

struct colour_primaries_t {
  bool defined = false;
  float greenX = 0, greenY = 0, blueX = 0, blueY = 0, redX = 0, redY = 0, whiteX = 0, whiteY = 0;
};

struct kr_kb_t {
  float kr = 0, kb = 0;
};

// R = Y + r_cr Cr, G = Y + g_cb Cb + g_cr Cr, B = Y + b_cb Cb.
struct ycbcr_coefficients_t {
  bool defined = false;
  float r_cr = 1.402f, g_cb = -0.344136f, g_cr = -0.714136f, b_cb = 1.772f;  // BT.601
};

colour_primaries_t get_colour_primaries(int primariesCode);
// Kr and Kb of a matrix code (12 and 13 derived from the primaries); 0 and
// 0 when the code gives none. Not-a-number when the primaries are unknown.
kr_kb_t get_Kr_Kb(int matrixCode, int primariesCode);
// The coefficients; BT.601 with `defined` false when Kr and Kb are both 0;
// `defined` false and not-a-number values when they cannot be computed.
ycbcr_coefficients_t get_YCbCr_to_RGB_coefficients(int matrixCode, int primariesCode);

// Chroma subsampling factors of a decoder chroma format (0 4:0:0, 1 4:2:0,
// 2 4:2:2, 3 4:4:4).
int chroma_h_subsampling(int chromaFormat);
int chroma_v_subsampling(int chromaFormat);
