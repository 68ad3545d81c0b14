#pragma once
// The calls through which the window has the composition root make its
// feature controllers and its window-wide objects: the preferences
// controller early, with the preferences dialog; each window-wide object
// (thread controller, caches, processor, engines, timelines) at its own
// construction step; the other controllers once those exist.
#include <memory>

#include "window/kmo_controllers.h"
#include "window/kmo_window_state.h"

class KMO_CorvidMultiCache;
class KMO_FileNameCache;
class KMO_H265_Engine;
class KMO_JoinableThread;
class KMO_JpegCache;
class KMO_MainWindow;
class KMO_RawProcessor;
class KMO_ThreadController;
class QTimeLine;

// The window-wide objects the composition root hands to the window. Each
// call fills only its own members; the window takes them over, also those
// of a call that failed, and ends them in its teardown.
struct kmo_window_engines_t {
  // The metadata pipeline's threads, a child object of the window.
  KMO_ThreadController* threadController = nullptr;
  std::unique_ptr<KMO_CorvidMultiCache> rawCache;
  // The main view's raw processor.
  std::unique_ptr<KMO_RawProcessor> rawProcessor;
  // Both loop forever: the animated white balance's frames and the
  // periodic work's.
  std::unique_ptr<QTimeLine> animatedWBTimeline;
  std::unique_ptr<QTimeLine> periodicTimeline;
  std::unique_ptr<KMO_H265_Engine> h265Engine;
  // The non-RAW image cache.
  std::unique_ptr<KMO_JpegCache> jpegCache;
  // The file-name cache, already moved to its thread, which is not started.
  KMO_FileNameCache* fileNameCache = nullptr;
  KMO_JoinableThread* fileNameCacheThread = nullptr;
};

// Each call is handed the window's state the controllers change (valid for
// the call only: the references in it outlive it) and answers false when it
// could not make one of its objects.
struct kmo_composition_t {
  using make_controllers_t = bool (*)(KMO_MainWindow& window, const kmo_window_state_t& state,
                                      kmo_controllers_t& made);
  using make_engines_t = bool (*)(KMO_MainWindow& window, const kmo_window_state_t& state,
                                  kmo_window_engines_t& made);

  make_controllers_t makePrefs = nullptr;
  make_controllers_t makeFeatures = nullptr;
  make_engines_t makeThreadController = nullptr;
  make_engines_t makeRawCache = nullptr;
  make_engines_t makeRawProcessor = nullptr;
  make_engines_t makeTimelines = nullptr;
  make_engines_t makeH265Engine = nullptr;
  make_engines_t makeJpegCache = nullptr;
  // The file-name cache and its thread.
  make_engines_t makeFileNameCache = nullptr;
};
