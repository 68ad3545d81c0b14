#pragma once
// What all scenes of one view grid share: the colour-grading maps, the
// identity and monochrome grids they are built from, the background grey,
// the focus-peaking settings and the marker colours.
#include <QHash>
#include <QString>
#include <QVector4D>
#include <QVector>
#include <QtGlobal>
#include <memory>

#include "render/base/transform_buf.h"

// Display flags of the shared block.
enum : int {
  DISPLAY_FLAG_EDGES = 64,     // edge marks shown
  DISPLAY_FLAG_DETAILS = 128,  // fine-detail marks shown
};

struct KMO_Scene_SharedBlock {
  QHash<QString, uint> gradingTextures;    // profile key -> GL texture of its grading map
  QHash<QString, qint64> gradingUseTimes;  // profile key -> last use, ms since the epoch
  bool gradingEnabled = false;
  std::unique_ptr<transform_buf_t> colorTransform;  // the identity grid
  // The monochrome grid, made at its first use: only a monochrome
  // profile's map is built from it.
  transform_buf_t* monochromeGrid();
  // Red, green, blue, cyan, magenta, yellow, white.
  QVector<QVector4D> markerColors;
  int backgroundGrey = 20;
  int edgeColorIndex = 1;    // green
  int detailColorIndex = 2;  // blue
  float focusPeakOpacity = 0.0f;
  float exposureMarkOpacity = 1.0f;
  int displayFlags = 0;

  // Counts releases of grading maps: every scene of the grid forgets the
  // texture it remembered when this changes, so none draws with a name GL
  // may have handed out again.
  quint64 gradingReleases = 0;

  KMO_Scene_SharedBlock();
  ~KMO_Scene_SharedBlock();
  KMO_Scene_SharedBlock(const KMO_Scene_SharedBlock&) = delete;
  KMO_Scene_SharedBlock& operator=(const KMO_Scene_SharedBlock&) = delete;

 private:
  std::unique_ptr<transform_buf_t> monoTransform;
};
