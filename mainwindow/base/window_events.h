#pragma once
// Decisions of the main window about its own geometry, the screens' pixel
// ratios and the keys the image view passes on.
#include <QList>
#include <QRect>
#include <QSize>

// One screen of the desktop: its rectangle and device pixel ratio.
struct kmo_screen_ratio_t {
  QRect geometry;
  double ratio = 1.0;
};

// Pixel ratios that differ by this much or less count as the same, so
// measurement noise never rebuilds icons or rescales the views.
constexpr double kmo_ratioChangeThreshold = 0.3;
// Thumbnails are made again only above this difference.
constexpr double kmo_thumbnailRatioThreshold = 0.5;

// The largest ratio of the screens, never below 1.
double kmo_maxScreenRatio(const QList<kmo_screen_ratio_t>& screens);
// Whether two ratios differ by more than the change threshold.
bool kmo_ratioChanged(double before, double after);
// Whether thumbnails made for `before` must be made again for `after`.
bool kmo_thumbnailRatioChanged(double before, double after);
// The ratio the image views get: 1 with "ZoomLogicalPixels" on, else the
// window's ratio; and that ratio as the views take it (0.25 to 4).
double kmo_viewsPixelRatio(bool logicalPixels, double windowRatio);
double kmo_viewRatioFactor(double ratio);

// Whether a resize from `oldSize` to `newSize` refits the bottom bar, last
// fitted at the width `lastFitWidth`: more than 30 pixels from the last fit,
// or a single step of 101 pixels or more.
bool kmo_statusBarRefitNeeded(int lastFitWidth, QSize newSize, QSize oldSize);

// Home, End, the four arrows, Page Up and Page Down.
bool kmo_isNavigationKey(int key);
