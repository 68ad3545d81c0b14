/*
 * Shows a decoded file in a secondary window, using the grid's own raw processor rather than the
 * primary view's. The steps share state and must run in order: prepareParameters() fills open_ and
 * wrapper_, processFile() and takeLoneImageXmp() use them, showInWindow() orients, chooses,
 * uploads and zooms, and nameWindow() labels the result from shownIndex_. Window -1 stands for the
 * primary view, from which the shader and zoom facts are taken. Only one file can be in progress
 * at a time, because these fields are not kept per window.
 */
#include "browse/opening/secondary_display_adapter.h"

#include <QPushButton>
#include <algorithm>

#include "browse/opening/base/secondary_window_rules.h"
#include "decode/corvid_data_wrapper.h"
#include "browse/opening/base/kmo_log_line.h"
#include "browse/opening/base/kmo_log_port.h"
#include "processing/prefs_lookup.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "vocab/flip_orientation.h"
#include "vocab/pref_keys.h"

namespace {

// View fit modes set on a secondary window.
constexpr int kFitScreen = 2;
constexpr int kFitWidth = 1;
// The view's decode-scale factor stays within these.
constexpr float kMinViewScale = 0.5f, kMaxViewScale = 2.0f;

}  // namespace

// Dereferences grid.rawProcessor at once, so the grid must already have its processor. The images
// and gridParams_ work on that one, while primaryParams_ wraps the primary view's; params_
// receives both.
KMO_SecondaryDisplayAdapter::KMO_SecondaryDisplayAdapter(const KMO_OpeningState& state, KMO_SettingsPort& settings,
                                                         KMO_LogPort& log, KMO_ViewGrid& grid,
                                                         KMO_RawProcessor& primaryProcessor,
                                                         KMO_DisplayWindowPort& profiles)
    : state_(state),
      settings_(settings),
      log_(log),
      grid_(grid),
      processor_(*grid.rawProcessor),
      images_(processor_),
      gridParams_(processor_),
      primaryParams_(primaryProcessor),
      xmpChoice_(settings, xmpRaw_),
      params_(settings, gridParams_, primaryParams_, xmpReader_, xmpChoice_),
      colours_(colourState_, settings, images_, profiles) {}

bool KMO_SecondaryDisplayAdapter::sceneHoldsImage(int window) { return grid_.scene(window)->imageShown; }

// Must come before processFile(), which takes the white balance from open_. The wrapper is
// remembered for takeLoneImageXmp() and is not owned here.
void KMO_SecondaryDisplayAdapter::prepareParameters(const QString& file, CorvidData_wrapper* wrapper,
                                                    bool xmpEnabledForType) {
  wrapper_ = wrapper;
  open_ = params_.beforeProcessing(file, wrapper, xmpEnabledForType);
}

// A negative current image index, meaning no usable choice, is passed as 0.
int KMO_SecondaryDisplayAdapter::processFile(CorvidData_wrapper* wrapper, JpegItem* item) {
  return processor_.processFile(wrapper, item, std::max(state_.currentImageIndex, 0), open_.wb, false);
}

// Updates open_ after decoding, so it has to run before showInWindow(), where orientScene() reads
// the XMP orientation. The JPEG item matters only by its presence.
void KMO_SecondaryDisplayAdapter::takeLoneImageXmp(const QString& file, JpegItem* item, bool xmpEnabledForType) {
  params_.afterProcessing(file, wrapper_, item != nullptr, xmpEnabledForType, open_);
}

bool KMO_SecondaryDisplayAdapter::rawDataPresent() { return images_.holdsRawData(); }

// The orientation is set before the photo is handed to the scene, and zooming follows because it
// fits what is then shown. The chosen index is kept for nameWindow(), and the wrapper pointer is
// cleared at the end so that it is not used for a later file.
void KMO_SecondaryDisplayAdapter::showInWindow(CorvidData_wrapper* wrapper, int window, bool hadImage) {
  grid_.initGroup(window);
  orientScene(wrapper, window);
  shownIndex_ = chooseImage();
  displayImage2(processor_, window, shownIndex_);
  zoomWindow(window, hadImage);
  repaint(window);
  wrapper_ = nullptr;
}

// The raw decoder's flip, else the preview's stored or EXIF orientation,
// else the external image's; an orientation stored in the XMP data turns it.
void KMO_SecondaryDisplayAdapter::orientScene(CorvidData_wrapper* wrapper, int window) {
  // Upright unless one of the sources below is known. They are tried in order and the first match
  // wins, so a preview's EXIF value is not read when the raw flip is available.
  int orientation = 1;
  if (wrapper && images_.orientationKnown(0))
    orientation = kmo_flip2orientation(images_.flipCode(wrapper));
  else if (images_.previewKeepsStoredOrientation())
    orientation = images_.storedOrientation(1);
  else if (images_.orientationKnown(1))
    orientation = images_.exifOrientation(1);
  else if (images_.orientationKnown(2))
    orientation = images_.exifOrientation(2);
  // storedOrientation() has only a lower limit, so the upper one is applied here: 12 would become
  // 8.
  orientation = std::clamp(orientation, 1, 8);
  KMO_Scene* scene = grid_.scene(window);
  // The XMP turn needs a positive value and a successful read, and is skipped when the preview
  // keeps its stored orientation. It also changes the frame, so the view is refitted at once; the
  // other branch only assigns the value.
  if (open_.xmp.orientation > 0 && open_.xmpOk && !images_.previewKeepsStoredOrientation()) {
    scene->setOrientationAndFrame(kmo_orientationRotate(orientation, open_.xmp.orientation, true));
    KMO_View* view = grid_.view(window);
    view->fitImageToScreenSize(view->viewport()->size(), true);
  } else {
    scene->orientation = orientation;
  }
}

// Returns the image to show. One kept compressed is unpacked first; if that fails, the processor
// is asked again with the failed index as the new starting point.
int KMO_SecondaryDisplayAdapter::chooseImage() {
  const int view = settings_.intValue(pref_key::DefaultFileView, 1);
  const int start = secondary_rules::startIndex(state_.currentImageIndex, view);
  const bool preferExternal = settings_.intValue(pref_key::DisableIntJpegIfExtJpeg, 1) > 0;
  const int viewChoice = std::clamp(view, 0, 999999);
  int index = images_.getStartingImageIndex(start, viewChoice, preferExternal);
  if (images_.keptCompressed(index) && !images_.unpackOnDemandImage(index)) {
    log_.debug(KMO_LogLine() << "OpenAndDisplay: unpack on demand for image failed idx=" << index);
    index = images_.getStartingImageIndex(index, viewChoice, preferExternal);
    log_.debug(KMO_LogLine() << "OpenAndDisplay: new image index selected" << index);
  }
  return index;
}

// Leaves the scene untouched when the image holds no data. The scene receives pointers into the
// processor, not copies made here.
void KMO_SecondaryDisplayAdapter::displayImage2(KMO_RawProcessor& processor, int window, int index) {
  const int i = std::clamp(index, 0, 2);
  if (!processor.images[i].holdsData()) return;
  KMO_Scene* scene = grid_.scene(window);
  KMO_Scene* primary = grid_.scene(-1);
  // The window uses the primary view's shader, so it is set before the photo.
  scene->setCurrentShader(unsigned(primary->currentShader));
  // Zero unless the primary scene supports parallel upload and the memory setting is at least 2,
  // which is also its default.
  const unsigned upload = primary->supportsParallelUpload() && settings_.intValue(pref_key::GpuMemoryUsage, 2) >= 2
                              ? unsigned(settings_.clampedValue(pref_key::GPUParallelUpload, 1))
                              : 0u;
  // colours_ was built over colourState_, so the index has to be stored before the colour name is
  // requested.
  colourState_.currentImageIndex = i;
  KMO_ProcessorImages shown(processor);
  const QString colourName = colours_.getColorName(shown);
  scene->setPhoto(0, i, &processor.images[i], colourName, &processor.procData, upload);
  // An index above 2 shows image 2 but with scale 1. The limits then apply: a decode scale of 0.25
  // is stored as 0.5, and 4 as 2.
  const float scale = index > 2 ? 1.0f : processor.images[i].scale;
  grid_.view(window)->imageScaleFactor = std::clamp(scale, kMinViewScale, kMaxViewScale);
  scene->copiedKind = i;
  scene->storedOELevels = processor.openedOELevels(settings_.intValue(pref_key::ExposureShiftsOE, 1) > 0);
  scene->storedUELevels = processor.openedUELevels();
}

// Collects the facts and leaves the decision to secondary_rules::zoomStep(). A window without a
// title or lock button counts as unlocked.
void KMO_SecondaryDisplayAdapter::zoomWindow(int window, bool hadImage) {
  KMO_ViewTitle* title = grid_.title(window);
  secondary_rules::ZoomFacts facts;
  facts.lockChecked = title && title->lockButton && title->lockButton->isChecked();
  facts.imageZoomNextFile = settings_.intValue(pref_key::ImageZoomNextFile, 0);
  facts.primaryFitMode = int(grid_.view(-1)->fitMode);
  facts.primaryHasImage = grid_.scene(-1)->imageShown;
  facts.hadImage = hadImage;
  KMO_View* view = grid_.view(window);
  switch (secondary_rules::zoomStep(facts)) {
    case secondary_rules::ZoomStep::FollowLocked:
      // A locked window sets no fit mode here; the grid applies the lock state.
      grid_.lockStateChaged(window, true);
      break;
    case secondary_rules::ZoomStep::FitScreen:
      view->fitMode = KMO_View_Fitmode(kFitScreen);
      view->fitImageToScreenSize(view->viewport()->size(), false);
      break;
    case secondary_rules::ZoomStep::FitWidth:
      view->fitMode = KMO_View_Fitmode(kFitWidth);
      view->fitImageToScreenSize(view->viewport()->size(), false);
      break;
    case secondary_rules::ZoomStep::Keep:
      break;
  }
}

void KMO_SecondaryDisplayAdapter::repaint(int window) {
  KMO_View* view = grid_.view(window);
  // Below 1 only the viewport is updated; otherwise, as by default, the whole scene and the view
  // are updated too.
  if (settings_.intValue(pref_key::WindowRefreshMode, 1) < 1) {
    view->viewport()->update();
    return;
  }
  KMO_Scene* scene = grid_.scene(window);
  scene->update(scene->sceneRect());
  view->update();
  view->viewport()->update();
}

// Relies on shownIndex_, so it follows showInWindow(). Raw data counts as present even if the flag
// merely says it exists in the file without being loaded. Sharpening is changed only while its
// preference is on: with SharpenRawOnly at 1 it is enabled for the letter R alone, with 0 for
// every letter.
void KMO_SecondaryDisplayAdapter::nameWindow(const QString& file, int window) {
  const bool hasRaw = processor_.images[0].holdsData() || (processor_.images[0].flags & SUBIMAGE_EXISTS);
  const QString letter = secondary_rules::typeLetter(shownIndex_, hasRaw);
  if (KMO_ViewTitle* title = grid_.title(window)) title->setFilename2(file, letter, shownIndex_);
  // On-screen sharpening where the scene can run it at all.
  if (grid_.caps.frameBuffers && kmo_prefInt(grid_.prefs, pref_key::OnScreenUSMEnable) > 0)
    grid_.scene(window)->sharpener.enabled =
        letter == QLatin1String("R") || settings_.intValue(pref_key::SharpenRawOnly, 0) < 1;
  setTitlePreset(window);
  if (multiwindowMenus) multiwindowMenus();
}

// The preset a window offers to copy: the processing of its raw data only.
void KMO_SecondaryDisplayAdapter::setTitlePreset(int window) {
  // Clamped to titles 0 to 2, so -1 addresses the first window's title here, not the primary view.
  KMO_ViewTitle* title = grid_.title(std::clamp(window, 0, 2));
  if (!title) return;
  title->preset = shownIndex_ == 0 ? processor_.processingPreset() : raw_processing_preset_t{};
  title->makePresetTip();
  // Both the copy button and the tip follow the preset's VALID flag, so they always agree.
  const bool valid = title->preset.flags & raw_processing_preset_t::VALID;
  if (title->copySettingsButton) title->copySettingsButton->setEnabled(valid);
  title->updatePresetTip(valid, true);
}
