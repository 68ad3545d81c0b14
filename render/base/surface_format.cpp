/*
 * Picks one of two OpenGL requests; swap interval 0 asks that buffer swaps not wait for the
 * vertical refresh.
 */
#include "render/base/surface_format.h"

QSurfaceFormat kmo_surfaceFormat(bool legacy) {
  QSurfaceFormat format;
  if (legacy) {
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
  } else {
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
  }
  format.setSwapInterval(0);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  return format;
}
