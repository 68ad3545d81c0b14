#pragma once
// What the anisotropic-filtering test keeps between runs: the quad it draws,
// the texture of its test image and its two renders, one plain and one
// through the identity grading map.
#include <QImage>

#include "render/buffer_pair.h"

struct kmo_aniso_test_data_t {
  Array2D vertices;   // two triangles over the unit square
  Array2D texCoords;  // the same points
  unsigned testTexture = 0;  // GL name of the test image, 0 until made
  QImage plainRender;
  QImage gradedRender;
};

// One per process; a scene's deinitGL deletes its texture.
extern kmo_aniso_test_data_t anisoTestData;

// Pixels whose red, green and blue differ by more than 30 in sum between two
// renders of the same size; -1 when the sizes differ.
qint64 kmo_anisoDifferingPixels(const QImage& plain, const QImage& graded);
