/*
 * Carries out the display steps of an opened file on the display's raw processor and the primary
 * window, which is index -1 of the view grid. prepareParameters starts a fresh record in open_;
 * processing, the choice of image and the interface update then read it and add to it, so they
 * must follow it for the same file. A second path processes a file ahead in the spare processor
 * behind prepared_, on this thread or on a worker, and processFile takes that result over when its
 * inputs match. Both paths set parameters on processor_, so the ahead path saves the shown file's
 * settings first and puts them back.
 */
#include "browse/opening/main_display_adapter.h"

#include "browse/opening/base/kmo_open_and_display.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <thread>

#include "browse/opening/base/kmo_display_ports.h"
#include "browse/opening/base/kmo_log_port.h"
#include "decode/corvid_data_wrapper.h"
#include "decode/jpeg_item.h"
#include "exif/exif_table.h"
#include "processing/output_colorspace.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/zoom_commands.h"
#include "vocab/cpu_features.h"

// Members are initialised in the order the class declares them, not in the order of this list.
// images_ must stay declared before choice_ and handoff_, and xmpChoice_ before params_, because
// the later ones are built from the earlier ones.
KMO_MainDisplayAdapter::KMO_MainDisplayAdapter(KMO_OpeningState& state, KMO_SettingsPort& settings,
                                               KMO_LogPort& log, KMO_RawProcessor& processor, KMO_ViewGrid& grid,
                                               const Ports& ports)
    : state_(state),
      settings_(settings),
      log_(log),
      processor_(processor),
      paramsProcessor_(ports.params),
      images_(processor),
      grid_(grid),
      zoom_(ports.zoom),
      choice_(state, settings, images_, *this, log),
      handoff_(state, settings, images_, *this),
      xmpChoice_(settings, ports.xmpRaw),
      params_(settings, ports.params, ports.xmpReader, xmpChoice_),
      after_(state, settings, ports.afterProcessor, *this, ports.window, ports.clock, log),
      prepared_(processor.prefs) {}

void KMO_MainDisplayAdapter::answerWith(const KMO_DisplayControls& controls,
                                        KMO_GradingMapPort& gradingMaps) {
  // Only the addresses are kept, so both objects must stay alive for as long as the adapter may
  // ask them something.
  controls_ = &controls;
  gradingMaps_ = &gradingMaps;
}

int KMO_MainDisplayAdapter::focusPeakingState() const {
  return controls_ ? controls_->focusPeaking() : 0;
}

// ---- Display steps ----

int KMO_MainDisplayAdapter::shownColourCount() {
  // -1 stands for an empty processor, which keeps that case apart from a real colour count.
  return processorHoldsImage() ? int(processor_.identity.colors) : -1;
}

bool KMO_MainDisplayAdapter::processorHoldsImage() { return processor_.holdsAnyImage(); }

bool KMO_MainDisplayAdapter::imagePresent(int index) { return images_.imagePresent(index); }

double KMO_MainDisplayAdapter::imageDecodeScale(int index) { return images_.decodeScale(index); }

double KMO_MainDisplayAdapter::primaryViewScale() { return grid_.view(-1)->currentZoom(); }

double KMO_MainDisplayAdapter::devicePixelRatio() { return grid_.view(-1)->devicePixelRatioF(); }

// The zoom and scroll position of the image shown now, carried to the next
// one.
void KMO_MainDisplayAdapter::storeZoomInfo() {
  // This has to run while the old image is still shown: setViewDecodeScale later overwrites the
  // view's imageScaleFactor with the value for the next image.
  savedScale_ = primaryViewScale();
  savedDecodeScale_ = grid_.view(-1)->imageScaleFactor;
  zoom_.fillPictureZoomInfo(zoomInfo_);
}

void KMO_MainDisplayAdapter::prepareParameters(const QString& file, CorvidData_wrapper* wrapper, JpegItem*,
                                               unsigned flags, bool xmpEnabledForType) {
  // Replacing the whole record resets the result to 0, the old index to -1 and the white balance
  // to empty, so nothing of the previous open leaks into this one.
  open_ = Open();
  open_.file = file;
  open_.wrapper = wrapper;
  open_.xmpEnabled = xmpEnabledForType;
  open_.params = params_.beforeProcessing(file, wrapper, flags, xmpEnabledForType, state_.pendingPreset);
}

int KMO_MainDisplayAdapter::requestedImageIndex(CorvidData_wrapper*, JpegItem*, unsigned) {
  // Uses the file name stored by prepareParameters rather than its own arguments, so that step
  // must have run before.
  return choice_.requestedIndex(open_.file);
}

int KMO_MainDisplayAdapter::processFile(CorvidData_wrapper* wrapper, JpegItem* item, int requestedIndex,
                                        bool gridRawOff) {
  // A negative request becomes image 0. aheadInputs clamps in the same way, so an index of -1
  // compares equal on both paths.
  const int index = std::max(requestedIndex, 0);
  // A worker may still be filling the spare processor; waiting here means the check below sees a
  // finished preparation.
  settlePrepared();
  if (prepared_.holds()) {
    // The spare processor made this file with these very inputs and from
    // this one source (a raw decoder, or a lone image's slot of the non-RAW
    // cache, which the road gives back itself): its result is taken over as
    // the display's own, and a raw slot goes back as processing would give
    // it back.
    if (!wrapper != !item &&
        prepared_.takeInto(processor_, open_.file, open_.params.wb, index, gridRawOff, item != nullptr)) {
      if (wrapper) wrapper->unlockProcessing(QStringLiteral("Display: processed ahead, source raw not needed"));
      ++preparedShows_;
      // The texts are indexed by the Prepared enum, so they must keep its order: Neighbour 0,
      // StartupFile 1, OpeningFile 2. A new kind needs a text here too, or the index runs past the
      // array.
      static const QString shownAs[] = {QStringLiteral("Prepared neighbour shown: "),
                                        QStringLiteral("Prepared start-up file shown: "),
                                        QStringLiteral("Prepared opening file shown: ")};
      log_.debug(shownAs[int(preparedKind_)] + open_.file);
      open_.result = 0;
      return open_.result;
    }
    // The preparation was for other inputs or another file. It is let go before the normal
    // processing below, so a later open cannot pick it up.
    prepared_.drop();
  }
  open_.result = processor_.processFile(wrapper, item, index, open_.params.wb, gridRawOff);
  return open_.result;
}

void KMO_MainDisplayAdapter::takeLoneImageXmp(const QString& file, JpegItem* item, bool xmpEnabledForType) {
  params_.afterProcessing(file, open_.wrapper, item != nullptr, xmpEnabledForType, open_.params);
}

void KMO_MainDisplayAdapter::noteWhiteBalanceState() {
  // Mode and values are copied into open_ at this point, so updateInterface passes on the state
  // right after processing, whatever the processor holds by then.
  open_.wbMode = paramsProcessor_.wbMode();
  open_.wb = paramsProcessor_.normalizedWB();
}

void KMO_MainDisplayAdapter::chooseAndDisplay(const QString& file, CorvidData_wrapper* wrapper, int, unsigned flags,
                                              bool gridRawOff) {
  // setPhoto frames the image with the orientation the scene has at that moment, so the
  // orientation is settled before an image is chosen and shown.
  choice_.setOrientation(wrapper, open_.params);
  open_.oldIndex = choice_.chooseAndShow(file, flags, gridRawOff);
}

void KMO_MainDisplayAdapter::updateInterface(const QString& file, CorvidData_wrapper*, int direction, unsigned flags,
                                             double previousZoom, int previousColourCount, bool gridRawOff) {
  KMO_DisplayedFile shown;
  shown.file = file;
  shown.requestFlags = flags;
  shown.gridRawOff = gridRawOff;
  shown.xmpEnabledForType = open_.xmpEnabled;
  shown.result = open_.result;
  shown.oldIndex = open_.oldIndex;
  shown.prevZoom = previousZoom;
  shown.colorsBefore = previousColourCount;
  shown.wbModeAfter = open_.wbMode;
  shown.wbAfter = open_.wb;
  // The wrapper is valid during the display call only. It is cleared before the update and the
  // signal, so code they run cannot find a stale pointer here.
  open_.wrapper = nullptr;
  after_.update(shown, open_.params);
  emit displayed(direction);
}

// ---- The neighbour processed ahead ----

bool KMO_MainDisplayAdapter::showsLoneImage() const {
  const int shown = state_.currentImageIndex;
  // The range test must stand before the array access: with no current image, for example index
  // -1, evaluation stops there and images[] is not read.
  return grid_.shownCount == 0 && shown >= 0 && shown <= 2 && processor_.images[shown].holdsData() &&
         handoff_.memoryMode() >= 2;
}

// Leaves the display's processor set up for `file`, not for the shown one. Each caller must hand
// shownSettings back with takeSettings on every way out, refusals included.
KMO_MainDisplayAdapter::ahead_inputs_t KMO_MainDisplayAdapter::aheadInputs(const QString& file,
                                                                            CorvidData_wrapper* wrapper) {
  ahead_inputs_t in;
  // Taken before beforeProcessing changes the processor. The neutral white balance, index 0 and
  // false are the same arguments dropPreparedIfStale uses, so the two snapshots can differ only by
  // what the processor itself holds.
  in.shownSettings = processor_.processingInputs(xmp_whitebalance_t(), 0, false);
  // The parameters an open of the file sets (its XMP record, exposure, tone
  // curve) are set on the display's processor as the open would set them,
  // taken by the spare processor, and the shown file's put back afterwards.
  raw_processing_preset_t noPreset;
  in.wb = params_.beforeProcessing(file, wrapper, 0u, KMO_OpenAndDisplay::xmpEnabledForType(settings_, file), noPreset)
              .wb;
  in.index = std::max(choice_.requestedIndex(file), 0);
  return in;
}

bool KMO_MainDisplayAdapter::prepareNeighbour(const QString& file, CorvidData_wrapper* wrapper) {
  return wrapper && prepareNeighbourFrom(file, wrapper, nullptr);
}

bool KMO_MainDisplayAdapter::prepareNeighbourImage(const QString& file, JpegItem* item) {
  return item && prepareNeighbourFrom(file, nullptr, item);
}

bool KMO_MainDisplayAdapter::prepareNeighbourFrom(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item) {
  const ahead_inputs_t in = aheadInputs(file, wrapper);
  const int index = in.index;
  // A raw file is prepared only for image 0. With index 1, for example, prepare is not called and
  // ok is false, yet the settings and the raw slot are still given back below.
  const bool ok = wrapper ? index == 0 && prepared_.prepare(file, wrapper, processor_, in.wb, index, false)
                          : prepared_.prepareImage(file, item, processor_, in.wb, index);
  preparedKind_ = Prepared::Neighbour;
  processor_.takeSettings(in.shownSettings);
  // Processing gives the raw slot back; a refused preparation must too.
  if (wrapper) wrapper->unlockProcessing(QStringLiteral("Display: neighbour prepared"));
  if (!ok) {
    prepared_.drop();
    return false;
  }
  // Kept for dropPreparedIfStale, which compares it with the processor's settings at that later
  // time.
  settingsWhenPrepared_ = in.shownSettings;
  // A raw file shows its raw image; a lone image fills one of the
  // processor's images, and that one is shown.
  KMO_RawProcessor& spare = prepared_.processor();
  SubImage_data* image = wrapper ? &spare.images[index] : nullptr;
  if (!wrapper)
    for (SubImage_data& candidate : spare.images)
      if (candidate.holdsData()) image = image ? nullptr : &candidate;
  // Drawing ahead is an extra. Without a single image to draw, or when the scene refuses the slot,
  // the log shows 0 and the function still returns true, because the processed result can be taken
  // over all the same.
  const bool drawn = image && grid_.scene(-1)->prepareSpareSlot(handoff_.memoryMode(), image, &spare.procData,
                                                                handoff_.uploadMode());
  log_.debug(QStringLiteral("Neighbour prepared: %1 drawn ahead %2").arg(file).arg(drawn ? 1 : 0));
  return true;
}

bool KMO_MainDisplayAdapter::prepareStartupFile(const QString& file, CorvidData_wrapper* wrapper) {
  return prepareOnWorker(file, wrapper, Prepared::StartupFile);
}

bool KMO_MainDisplayAdapter::prepareOpeningFile(const QString& file, CorvidData_wrapper* wrapper) {
  return prepareOnWorker(file, wrapper, Prepared::OpeningFile);
}

bool KMO_MainDisplayAdapter::mayProcessAheadOfOpen() const {
  // With an image held, memory mode 1 gives false and mode 2 gives true; with an empty processor
  // the mode does not matter.
  return grid_.shownCount == 0 && (!processor_.holdsAnyImage() || handoff_.memoryMode() >= 2);
}

bool KMO_MainDisplayAdapter::prepareOnWorker(const QString& file, CorvidData_wrapper* wrapper, Prepared kind) {
  // Returns before aheadInputs touches the processor, so there is nothing to restore on this way
  // out.
  if (!wrapper) return false;
  const bool startup = kind == Prepared::StartupFile;
  const ahead_inputs_t in = aheadInputs(file, wrapper);
  const KMO_RawProcessor::processing_inputs_t& shownSettings = in.shownSettings;
  const int index = in.index;
  // No worker will run for another image, so this exit has to do both duties itself: put the shown
  // file's settings back and return the raw slot.
  if (index != 0) {
    processor_.takeSettings(shownSettings);
    wrapper->unlockProcessing(startup ? QStringLiteral("Display: start-up file not processed ahead")
                                      : QStringLiteral("Display: opening file not processed ahead"));
    return false;
  }
  // The inputs are taken now; the display's processor is free again at once.
  std::function<void(int, int)> layoutKnown;
  // Stays empty for an opening file, which makes settlePrepared simply wait for it. A call still
  // queued for an earlier layout holds its own shared pointer and is not affected.
  startupLayout_.reset();
  if (startup) {
    // Once the worker knows the layout of an image it renders on the CPU,
    // the scene makes the textures its upload will fill while this thread
    // waits. The call is queued to the application, which outlives every
    // window; the adapter may be gone by then. In memory modes 2 and up a
    // file opened later finds the spare slot's textures made after the
    // frame before.
    auto layout = std::make_shared<startup_layout_t>();
    // A plain int is enough here, since it is written before the worker is started and not changed
    // afterwards.
    layout->memoryMode = handoff_.memoryMode();
    startupLayout_ = layout;
    // The QPointer becomes null when the scene is destroyed, which the queued call checks before
    // using it.
    const QPointer<KMO_Scene> scene(grid_.scene(-1));
    layoutKnown = [layout, scene](int tiles, int side) {
      // The side is stored before the tile count, and the count is released last. A thread that
      // reads a non-zero count with acquire therefore also sees the matching side; in the reverse
      // order it could see tiles with a side of 0.
      layout->side.store(side, std::memory_order_relaxed);
      layout->tiles.store(tiles, std::memory_order_release);
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [layout, scene] {
            // Both this call and settlePrepared run on the GUI thread, so the plain flag is enough
            // to make the textures once.
            if (!scene || layout->reserved) return;
            layout->reserved = true;
            scene->reserveUploadTextures(layout->memoryMode, layout->tiles.load(std::memory_order_acquire),
                                         layout->side.load(std::memory_order_relaxed));
          },
          Qt::QueuedConnection);
    };
  }
  prepared_.prepareInBackground(file, wrapper, processor_, in.wb, index, false, std::move(layoutKnown));
  preparedKind_ = kind;
  // This relies on prepareInBackground having taken the processor's inputs before it returns; a
  // worker reading them later would get the shown file's settings.
  processor_.takeSettings(shownSettings);
  settingsWhenPrepared_ = shownSettings;
  log_.debug((startup ? QStringLiteral("Start-up file processed ahead: ")
                      : QStringLiteral("Opening file processed ahead: ")) +
             file);
  return true;
}

void KMO_MainDisplayAdapter::reserveStartupTextures(startup_layout_t& layout) {
  if (layout.reserved) return;
  layout.reserved = true;
  grid_.scene(-1)->reserveUploadTextures(layout.memoryMode, layout.tiles.load(std::memory_order_acquire),
                                         layout.side.load(std::memory_order_relaxed));
}

void KMO_MainDisplayAdapter::settlePrepared() {
  // While the worker still processes the start-up file, this thread makes
  // the textures its upload needs instead of only waiting: from the layout
  // once the worker has told it, even before the queued call arrives.
  if (prepared_.inBackground() && startupLayout_) {
    // The local shared pointer keeps the layout alive through the wait, independent of the member.
    const std::shared_ptr<startup_layout_t> layout = startupLayout_;
    // A tile count of 0 means the layout has not been told yet. The loop also ends with the
    // worker, so a file that never reports a layout cannot keep this thread here.
    while (!prepared_.workerEnded() && layout->tiles.load(std::memory_order_acquire) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Does nothing if the queued call has already reserved the textures. Once the worker has
    // ended, the result is ready and is not held up for this.
    if (!prepared_.workerEnded()) reserveStartupTextures(*layout);
    grid_.scene(-1)->reserveWhile([this] { return !prepared_.workerEnded(); });
  }
  // Needed for every kind of preparation: the block above only fills the waiting time of a
  // start-up file.
  prepared_.settle();
  startupLayout_.reset();
}

void KMO_MainDisplayAdapter::dropPrepared() {
  // The check only decides about the log line; the drop below runs in either case.
  if (prepared_.holds()) log_.debug(QStringLiteral("Prepared neighbour dropped: ") + prepared_.file());
  prepared_.drop();
}

void KMO_MainDisplayAdapter::dropPreparedIfStale() {
  // A preparation still on its worker is not waited for here: its take-over
  // compares the inputs anyway, and this thread stays free meanwhile.
  if (!prepared_.holdsSettled()) return;
  if (processor_.processingInputs(xmp_whitebalance_t(), 0, false) != settingsWhenPrepared_) dropPrepared();
}

// ---- The primary window ----

int KMO_MainDisplayAdapter::sceneOrientation() const { return std::clamp(grid_.scene(-1)->orientation, 1, 8); }

void KMO_MainDisplayAdapter::setSceneOrientation(int orientation) {
  // Values outside 1 to 8 are pulled to the nearest end: 0 becomes 1 and 9 becomes 8.
  grid_.scene(-1)->orientation = std::clamp(orientation, 1, 8);
}

void KMO_MainDisplayAdapter::setSceneNoImage() { grid_.scene(-1)->imageShown = false; }

void KMO_MainDisplayAdapter::rotateView(int orientation) { setSceneOrientation(orientation); }

void KMO_MainDisplayAdapter::displayImage(bool noRepaint) { handoff_.displayImage(noRepaint); }

void KMO_MainDisplayAdapter::selectShader(int resampleMode, int downsampleMode, int focusPeaking,
                                          int focusPeakingMode) {
  grid_.selectShader(resampleMode, downsampleMode, focusPeaking, focusPeakingMode);
}

bool KMO_MainDisplayAdapter::sceneUploadsInParallel() const { return grid_.scene(-1)->supportsParallelUpload(); }

bool KMO_MainDisplayAdapter::sceneHasHalfFloat() const { return grid_.scene(-1)->supportsHalfFloat(); }

unsigned KMO_MainDisplayAdapter::sceneGPURenderCaps() const { return grid_.scene(-1)->GPURenderCaps(); }

void KMO_MainDisplayAdapter::setPhoto(int memoryMode, int index, const QString& profileKey, unsigned uploadMode) {
  KMO_Scene* scene = grid_.scene(-1);
  // Keeps the index within images 0 to 2, so 3 would select image 2 and -1 image 0.
  const int i = std::clamp(index, 0, 2);
  shownProfileKey_ = profileKey;
  // The scene is given pointers into processor_ itself, not into the spare processor; a result
  // processed ahead must have been taken over first.
  scene->setPhoto(memoryMode, i, &processor_.images[i], profileKey, &processor_.procData, uploadMode);
  scene->setOrientationAndFrame(sceneOrientation());
}

int KMO_MainDisplayAdapter::checkOrCreateProfile(const QString& name, const QByteArray& icc, bool grey) {
  // Without a name or profile data there is nothing to make a grading map from, so the port is not
  // asked. The 0 below, given while no port is set, counts as usable.
  if (name.isEmpty() || icc.isEmpty()) return 1;
  return gradingMaps_ ? gradingMaps_->checkOrCreateProfile(name, icc, grey) : 0;
}

void KMO_MainDisplayAdapter::setViewDecodeScale(float factor) { grid_.view(-1)->imageScaleFactor = factor; }

void KMO_MainDisplayAdapter::updateAll() { grid_.view(-1)->viewport()->update(); }

void KMO_MainDisplayAdapter::showInformation(const QString& title, const QString& text, bool styled) {
  // Emitting a signal without a receiver would lose the text silently, so the connection is
  // checked first and the log takes it instead.
  if (isSignalConnected(QMetaMethod::fromSignal(&KMO_MainDisplayAdapter::informationWanted)))
    emit informationWanted(title, text, styled);
  else
    log_.debug(title + QStringLiteral(": ") + text);
}

void KMO_MainDisplayAdapter::setGPURendering(bool on) {
  gpuPossible_ = on;
  handoff_.setGPURendering(on);
}

bool KMO_MainDisplayAdapter::gpuRenderingPossible() const { return gpuPossible_; }

bool KMO_MainDisplayAdapter::halfFloatConversion() const { return kmo_isFC16(); }

void KMO_MainDisplayAdapter::setProcessorsGPU(unsigned word, bool linkScene) {
  processor_.procData.flags = word;
  // Unlinking clears the pointer, so procData does not keep a scene from an earlier call.
  processor_.procData.scene = linkScene ? grid_.scene(-1) : nullptr;
}

// ---- The primary view after a display ----

int KMO_MainDisplayAdapter::viewFitMode() const { return grid_.view(-1)->fitMode; }

void KMO_MainDisplayAdapter::setViewFitMode(int mode) {
  // The clamp comes before the cast, so a number outside the known modes ends at KMO_FIT_NONE or
  // KMO_FIT_SCREEN instead of an undefined mode.
  grid_.view(-1)->fitMode = KMO_View_Fitmode(std::clamp(mode, int(KMO_FIT_NONE), int(KMO_FIT_SCREEN)));
}

void KMO_MainDisplayAdapter::fitImageToView() {
  KMO_View* view = grid_.view(-1);
  view->fitImageToScreenSize(view->viewport()->size(), true);
}

// Uses the scroll position last saved by storeZoomInfo together with the zoom given here, so that
// step must have run while the earlier image was shown.
void KMO_MainDisplayAdapter::setZoomAndPosition(double zoom) { zoom_.setZoomAndPosition(zoomInfo_, float(zoom)); }

void KMO_MainDisplayAdapter::updateSBzoomAndCursor() { zoom_.updateSBzoomAndCursor(); }

void KMO_MainDisplayAdapter::updatePrimaryViewport() { grid_.view(-1)->viewport()->update(); }

void KMO_MainDisplayAdapter::hideMessage() { grid_.hideMessage(); }
