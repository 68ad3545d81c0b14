/*
 * Chooses which image of a file is shown and which way up. chooseAndShow forms a wish from the
 * request, the reopening state and the DefaultFileView setting, lets the processor turn it into an
 * index, and displays that image. The requested index and the reopen path in the shared state
 * serve one opening: chooseAndShow clears both, so requestedIndex recognises a reopening only
 * before that.
 */
#include "browse/opening/base/kmo_image_choice.h"

#include <algorithm>

#include "browse/opening/base/kmo_log_line.h"
#include "vocab/flip_orientation.h"
#include "vocab/pref_keys.h"

bool KMO_ImageChoice::reopening(const QString& file) const {
  return !state_.reopenPath.isEmpty() && state_.reopenPath.compare(file, Qt::CaseInsensitive) == 0;
}

int KMO_ImageChoice::requestedIndex(const QString& file) const {
  if (reopening(file)) return state_.currentImageIndex;
  const int view = settings_.intValue(pref_key::DefaultFileView, 1);
  // The setting counts from 1 and the index from 0: a view of 3 gives index 2, while 0 keeps the
  // current index.
  return view > 0 ? std::min(view - 1, 999998) : state_.currentImageIndex;
}

// The raw decoder's flip code when it is known, else the preview's stored
// or EXIF orientation, else the external image's EXIF orientation.
int KMO_ImageChoice::orientationFromFile(CorvidData_wrapper* wrapper) const {
  if (wrapper && processor_.orientationKnown(0)) return kmo_flip2orientation(processor_.flipCode(wrapper));
  if (processor_.previewKeepsStoredOrientation()) return processor_.storedOrientation(1);
  if (processor_.orientationKnown(1)) return processor_.exifOrientation(1);
  if (processor_.orientationKnown(2)) return processor_.exifOrientation(2);
  return 1;
}

void KMO_ImageChoice::setOrientation(CorvidData_wrapper* wrapper, KMO_OpenParams& params) {
  window_.setSceneOrientation(std::clamp(orientationFromFile(wrapper), 1, 8));
  // An orientation from the XMP data turns the view unless the preview keeps its stored one;
  // otherwise the scene's orientation is written back into params.
  if (!processor_.previewKeepsStoredOrientation() && params.xmpOk && params.xmp.orientation > 0)
    window_.rotateView(params.xmp.orientation);
  else
    params.xmp.orientation = window_.sceneOrientation();
}

// The image of the file shown now, or for a first open the raw data (or the
// last choice when "DefaultFileView" keeps the previous one).
int KMO_ImageChoice::indexKeptForSameFile() const {
  if (state_.currentImageIndex >= 0) return state_.currentImageIndex;
  if (settings_.intValue(pref_key::DefaultFileView, 1) > 0) return 0;
  return std::max(state_.lastChosenImageIndex, 0);
}

int KMO_ImageChoice::chooseAndShow(const QString& file, unsigned requestFlags, bool gridRawOff) {
  state_.openingInProgress = true;
  const int oldIndex = state_.currentImageIndex;
  // Evaluated before reopenPath is cleared further down. An explicitly requested index still
  // outranks it.
  const bool keepIndex = reopening(file) || (requestFlags & open_flags::ReloadRequest);
  const int view = settings_.clampedValue(pref_key::DefaultFileView, 1);
  int requested = 0, viewChoice = 0;
  bool fixed = true;
  if ((requestFlags & open_flags::RequestedIndexRequest) && state_.requestedImageIndex >= 0) {
    requested = state_.requestedImageIndex;
  } else if (keepIndex) {
    requested = indexKeptForSameFile();
  } else if (view > 0) {
    requested = view - 1;
    viewChoice = view;
    fixed = false;
  } else {
    requested = indexKeptForSameFile();
    fixed = false;
  }
  state_.currentImageIndex = state_.lastChosenImageIndex =
      processor_.getStartingImageIndex(requested, viewChoice, preferExternal());
  state_.requestedImageIndex = -1;
  state_.reopenPath.clear();
  window_.hideFeedbackOverlay();
  if (gridRawOff) {
    window_.setSceneNoImage();
    return oldIndex;
  }
  if (processor_.imagePresent(0)) window_.updateWBControls();
  const int chosen = state_.currentImageIndex;
  // When unpacking fails, the index is chosen again before anything is displayed. A fixed choice
  // passes 0 as the view, so the default view plays no part in the replacement.
  if (processor_.keptCompressed(chosen) && !processor_.unpackOnDemandImage(chosen)) {
    log_.debug(KMO_LogLine() << "OpenAndDisplay: unpack on demand for image failed idx=" << chosen);
    state_.currentImageIndex = processor_.getStartingImageIndex(chosen, fixed ? 0 : view, preferExternal());
    log_.debug(KMO_LogLine() << "OpenAndDisplay: new image index selected" << state_.currentImageIndex);
  }
  window_.displayImage(true);
  window_.enableCopySettingsButtons();
  // The caller gets the index from before the choice, which the state no longer holds.
  return oldIndex;
}
