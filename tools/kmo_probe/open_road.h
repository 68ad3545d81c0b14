#pragma once
// The opening road for kmo_probe open: the caches, the main raw processor,
// the view grid with its zoom commands, the file-name cache and the
// thumbnail controller with its model, around the road's assembly object
// as the main window builds it, with the window's side replaced by quiet
// stand-ins that note the boxes shown.
#include <QString>
#include <QStringList>
#include <memory>

class KMO_CorvidMultiCache;
class KMO_JpegCache;
class KMO_OpeningRoad;
class KMO_ViewGrid;
class KMO_RawProcessor;
class KMO_Prefs;
class KMO_Shortcuts;

namespace kmo_probe {

// What the road showed in the primary window.
struct OpenRoadRun {
  bool displayed = false;      // the road ended with an image shown
  bool lockReleased = false;   // the processing lock was free at the end
  int shownIndex = -1;         // 0 raw data, 1 embedded preview, 2 external image
  int orientation = 0;         // the primary scene's orientation
  int shaderMode = 0;          // the primary scene's current shader
  double zoom = 0;             // the primary view's scale
  float exposure = 0;          // the processor's exposure correction in EV (-20: never set)
  QString colourName;          // the profile key the image is shown in
  QStringList boxes;           // titles of the boxes the road showed
  QStringList listed;          // the thumbnail model's files, in row order
  QString activeFile;          // the controller's active file
};

class OpenRoad {
 public:
  // `processor` is the main view's raw processor, shown in the grid's
  // primary window; `shortcuts` serve the thumbnail views.
  OpenRoad(KMO_Prefs& prefs, KMO_RawProcessor& processor, KMO_ViewGrid& grid, KMO_Shortcuts& shortcuts);
  ~OpenRoad();

  // Opens `file` as a drop does (with `pair` as its paired image when not
  // empty) and waits up to `timeoutMs` for the road to end.
  OpenRoadRun open(const QString& file, const QString& pair, int timeoutMs);

  // The road and its caches, for callers that drive it further (the
  // paging benchmark pages through it).
  KMO_OpeningRoad& road();
  KMO_CorvidMultiCache& rawCache();
  KMO_JpegCache& jpegCache();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace kmo_probe
