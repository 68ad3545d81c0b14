// Fixed colour-space conversions that parsers and loaders apply to matrices
// found in files: Adobe RGB and ProPhoto (ROMM) into the camera matrix.
#include "rawlib/core/corvid_class.h"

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
