/*
 * Answers questions about pixel ratios, bar width and keys with functions that keep no state; the
 * two ratio tests share one comparison and differ only in their threshold.
 */
#include "mainwindow/base/window_events.h"

#include <Qt>
#include <algorithm>
#include <cmath>
#include <cstdlib>

double kmo_maxScreenRatio(const QList<kmo_screen_ratio_t>& screens) {
  double best = 1.0;
  for (const kmo_screen_ratio_t& screen : screens) best = std::max(best, screen.ratio);
  return best;
}

namespace {

// Ratios arrive as floats and decimal fractions: a difference that equals a
// threshold up to rounding does not exceed it.
constexpr double kRounding = 1e-6;

bool differsBeyond(double before, double after, double threshold) {
  // In doubles 1.3 - 1.0 comes out slightly above 0.3; the margin makes that count as unchanged.
  return std::fabs(before - after) > threshold + kRounding;
}

}  // namespace

bool kmo_ratioChanged(double before, double after) { return differsBeyond(before, after, kmo_ratioChangeThreshold); }

bool kmo_thumbnailRatioChanged(double before, double after) {
  return differsBeyond(before, after, kmo_thumbnailRatioThreshold);
}

double kmo_viewsPixelRatio(bool logicalPixels, double windowRatio) { return logicalPixels ? 1.0 : windowRatio; }

double kmo_viewRatioFactor(double ratio) { return std::clamp(ratio, 0.25, 4.0); }

bool kmo_statusBarRefitNeeded(int lastFitWidth, QSize newSize, QSize oldSize) {
  // The second test catches a big jump that lands near the last fit: last fit 1000, old width
  // 1120, new 1010 is only 10 off, but a step of 110.
  return std::abs(lastFitWidth - newSize.width()) > 30 || std::abs(newSize.width() - oldSize.width()) >= 101;
}

// Relies on Qt numbering these eight keys without a gap.
bool kmo_isNavigationKey(int key) { return key >= Qt::Key_Home && key <= Qt::Key_PageDown; }
