#pragma once
// The window-wide objects the window owns that the main window itself makes
// or ends: the splash window it makes at start, and the road, threads,
// caches, engines and processor its teardown ends and releases in their
// fixed order. The record is made at each ask; what it refers to lives as long as
// the window.
#include <memory>

class KMO_CorvidMultiCache;
class KMO_FileNameCache;
class KMO_H265_Engine;
class KMO_JoinableThread;
class KMO_JpegCache;
class KMO_OpeningRoad;
class KMO_RawProcessor;
class KMO_ThreadController;
class KMO_ViewGrid;
class KMO_ZoomCommands;
class QTimeLine;
class QWidget;

struct kmo_window_owned_t {
  // Null until the main window made it.
  QWidget*& splash;
  // Each null until its construction step made it, and once released.
  std::unique_ptr<QTimeLine>& animatedWBTimeline;
  std::unique_ptr<QTimeLine>& periodicTimeline;
  std::unique_ptr<KMO_OpeningRoad>& openingRoad;
  std::unique_ptr<KMO_ZoomCommands>& zoomCommands;
  std::unique_ptr<KMO_JpegCache>& jpegCache;
  std::unique_ptr<KMO_H265_Engine>& h265Engine;
  std::unique_ptr<KMO_CorvidMultiCache>& rawCache;
  std::unique_ptr<KMO_RawProcessor>& rawProcessor;
  // A child object of the window.
  KMO_ThreadController* threadController;
  // Both delete themselves once the thread has finished.
  KMO_JoinableThread*& fileNameCacheThread;
  KMO_FileNameCache*& fileNameCache;
  // The central stack's view grid.
  KMO_ViewGrid*& viewGrid;
};
