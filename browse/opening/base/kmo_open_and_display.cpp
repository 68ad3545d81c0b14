#include "browse/opening/base/kmo_open_and_display.h"

#include <QFileInfo>

#include "browse/opening/base/kmo_cache_exchange.h"
#include "browse/opening/base/kmo_road_hand_back.h"
#include "browse/opening/base/road_box.h"
#include "browse/opening/base/road_settings.h"
#include "decode/corvid_data_wrapper.h"
#include "decode/jpeg_item.h"
#include "vocab/file_type_detector.h"
#include "vocab/pref_keys.h"

namespace {

// The raw decoder's result code for running out of memory.
constexpr qint32 kDecodeOutOfMemory = -100007;
// The processor's result for running out of memory.
constexpr int kProcessingOutOfMemory = 2;
// The processor's result for data that does not decode.
constexpr int kProcessingUnusableData = 3;
// The decoder's support level of a file whose raw data is not shown, only
// its metadata and preview.
constexpr qint32 kRawNotShown = 2;

const QString kBrokenFileText =
    QStringLiteral("<b>%1</b>: broken file, or access denied, or unsupported image format.");

}  // namespace

KMO_OpenAndDisplay::KMO_OpenAndDisplay(KMO_OpeningState& state, const Ports& ports)
    : state_(state), ports_(ports) {}

int KMO_OpenAndDisplay::pref(const pref_key_t& key) const {
  return kmo_roadSetting(ports_.settings, key);
}

bool KMO_OpenAndDisplay::xmpEnabledForType(KMO_SettingsPort& settings, const QString& file) {
  const QFileInfo info(file);
  if (file_type_detector::isTIForTIFF(info)) return kmo_roadSetting(settings, pref_key::XMPTIFFEnable) > 0;
  if (file_type_detector::isPNG(info)) return kmo_roadSetting(settings, pref_key::XMPPNGEnable) > 0;
  if (file_type_detector::isHEIC(info)) return kmo_roadSetting(settings, pref_key::XMPHEICEnable) > 0;
  return true;
}

bool KMO_OpenAndDisplay::nothingToShow(const CorvidData_wrapper* wrapper, const JpegItem* item) {
  if (!wrapper) return !item;
  if (wrapper->resultCode == kDecodeOutOfMemory) return true;
  return !item && KMO_CacheExchange::ownImageCount(wrapper) == 0;
}

void KMO_OpenAndDisplay::openFileAndDisplay(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item,
                                            int direction, unsigned flags) {
  KMO_RoadHandBack hold(ports_.caches, ports_.lock, wrapper, item);
  if (!state_.cachesRunning) {
    // The caches are stopping or paused: they take their entries back now,
    // so none stays locked in a slot.
    hold.handBackAll(QStringLiteral("openFilePart2: caches stopped"));
    hold.releaseLock(true, true);
    ports_.ui.scheduleFilmstripViewTimer(100);
    return;
  }
  // The answer to a hand-over that a newer one followed: its opening was
  // overtaken, and the newer one holds the lock.
  if (!state_.fetchedFile.isEmpty() && file.compare(state_.fetchedFile, Qt::CaseInsensitive) != 0) {
    log(QStringLiteral("Opening of %1 overtaken by the opening of %2: dropped").arg(file, state_.fetchedFile));
    hold.handBackAll(QStringLiteral("openFilePart2: overtaken by a newer opening"));
    hold.leaveLock();
    return;
  }
  display(file, wrapper, item, direction, flags, hold);
}

bool KMO_OpenAndDisplay::overtaken(quint64 serial, const QString& file, KMO_RoadHandBack& hold) {
  if (state_.openingSerial == serial) return false;
  log(QStringLiteral("Opening of %1 overtaken by a newer opening: dropped").arg(file));
  hold.handBackAll(QStringLiteral("openFilePart2: overtaken by a newer opening"));
  hold.leaveLock();
  return true;
}

bool KMO_OpenAndDisplay::showBox(const std::optional<KMO_MessageBox>& box, quint64 serial, const QString& file,
                                 KMO_RoadHandBack& hold) {
  if (!box) return true;
  ports_.prompt.exec(*box);
  return !overtaken(serial, file, hold);
}

// Whatever a box reports about the file is shown once the file is on
// screen and the interface follows it, with the lock still held: a box
// runs the event loop, and an opening started meanwhile (a file arriving
// in the hot folder, a launch from outside) then finds a whole display to
// follow, never one half done. The opening that comes back from a box
// overtaken ends there.
void KMO_OpenAndDisplay::display(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item,
                                 int direction, unsigned flags, KMO_RoadHandBack& hold) {
  const quint64 serial = state_.openingSerial;
  KMO_DisplayStepsPort& steps = ports_.steps;
  const int previousColours = steps.shownColourCount();
  state_.corvidRetryCount = 0;
  const double zoomBefore = previousZoom();
  const bool gridRawOff = ports_.ui.gridViewVisible() && pref(pref_key::GridRawHandling) < 1;
  const bool xmpEnabled = xmpEnabledForType(file);
  ports_.ui.setActionEnabled(QStringLiteral("UnloadFile"), true);
  log(QStringLiteral("openFilePart2: received file %1 J= %2")
          .arg(file, item ? item->fileName : QStringLiteral("none")));
  if (steps.processorHoldsImage()) steps.storeZoomInfo();
  // A raw file whose raw data is not shown here opened all the same: its
  // metadata shows, and the display says that its format is not supported.
  const bool metadataOnly =
      wrapper && wrapper->supportLevel == kRawNotShown && wrapper->resultCode != kDecodeOutOfMemory;
  if (nothingToShow(wrapper, item) && !metadataOnly) {
    failed(file, wrapper, item, direction, hold);
    return;
  }
  steps.prepareParameters(file, wrapper, item, flags, xmpEnabled);
  const int requested = steps.requestedImageIndex(wrapper, item, flags);
  log(QStringLiteral("Primary window processing for file ") + file);
  const int processed = steps.processFile(wrapper, item, requested, gridRawOff);
  if (processed == kProcessingOutOfMemory) {
    processingOutOfMemory(file, serial, hold);
    return;
  }
  // A lone image whose data does not decode (a HEIF whose tiles do not,
  // say) is a broken file, reported as a raw file is.
  if (processed == kProcessingUnusableData && !wrapper && presentImageCount() == 0) {
    failed(file, wrapper, item, direction, hold);
    return;
  }
  steps.takeLoneImageXmp(file, item, xmpEnabled);
  // The processor keeps its own copy: the non-RAW cache may reuse the slot
  // while the interface is being updated.
  hold.handBackItem();
  if (pref(pref_key::WindowRefreshMode) < 1) ports_.ui.setStatusBarUpdatesEnabled(false);
  steps.noteWhiteBalanceState();
  ports_.ui.setActionEnabled(QStringLiteral("TurnJPEG"), presentImageCount() > 1);
  const std::optional<KMO_MessageBox> warning = rawDataWarning(file, wrapper);
  steps.chooseAndDisplay(file, wrapper, direction, flags, gridRawOff);
  steps.updateInterface(file, wrapper, direction, flags, zoomBefore, previousColours, gridRawOff);
  // The interface's short event pass may have let a newer opening through.
  if (overtaken(serial, file, hold) || !showBox(warning, serial, file, hold)) return;
  finish(direction, hold);
}

double KMO_OpenAndDisplay::previousZoom() const {
  KMO_DisplayStepsPort& steps = ports_.steps;
  const double ratio = steps.devicePixelRatio();
  if (state_.currentImageIndex >= 0) {
    const double decodeScale = steps.imageDecodeScale(qBound(0, state_.currentImageIndex, 2));
    return decodeScale > 0 ? steps.primaryViewScale() / decodeScale * ratio : ratio;
  }
  const double scale = steps.savedNoFileScale();
  const double decodeScale = steps.savedNoFileDecodeScale();
  return scale > 0 && decodeScale > 0 ? ratio * (scale / decodeScale) : ratio;
}

int KMO_OpenAndDisplay::presentImageCount() const {
  int count = 0;
  for (int index = 0; index < 3; ++index) count += ports_.steps.imagePresent(index) ? 1 : 0;
  return count;
}

std::optional<KMO_MessageBox> KMO_OpenAndDisplay::rawDataWarning(const QString& file,
                                                                 const CorvidData_wrapper* wrapper) {
  if (!wrapper) return std::nullopt;
  const QString name = QFileInfo(file).fileName();
  if (!ports_.steps.imagePresent(0) && wrapper->supportLevel == 3 && pref(pref_key::WarnBrokenRaws) > 0)
    return kmo_roadBox(KMO_MessageBox::Information, QStringLiteral("Cannot decode RAW data from file"),
                       QStringLiteral("<p><b>%1</b>: broken RAW data in file.").arg(name));
  if (pref(pref_key::WarnBrokenRaws) >= 1 && wrapper->unpacker_data.data_error_count > 0)
    return kmo_roadBox(KMO_MessageBox::Information, QStringLiteral("Errors detected in RAW file"),
                       QStringLiteral("<p><b>%1</b>: data errors detected.").arg(name));
  return std::nullopt;
}

void KMO_OpenAndDisplay::finish(int direction, KMO_RoadHandBack& hold) {
  hold.handBackWrapper(QStringLiteral("openFilesPart2: raw processing OK"));
  // Prefetch starts before the lock goes, so that the neighbours decode
  // while the user turns the page.
  if (direction >= -1) {
    log(QStringLiteral("OpenFileAndDisplay: starting prefetch"));
    ports_.end.runPrefetch(direction, 0, 0);
  } else {
    log(QStringLiteral("OpenFileAndDisplay: NO PREFETCH %1").arg(direction));
  }
  const int op = ports_.end.computeNextOp();
  hold.releaseLock(false, true);
  log(QStringLiteral("OpenFileAndDisplay: finally unlocking processing"));
  if (!ports_.end.nextBenchmarkStep()) {
    log(QStringLiteral("=================== OpenFileAndDisplay: finish"));
    ports_.end.invokeNextOp(op);
  }
}

QString kmo_decodeFailureLine(const CorvidData_wrapper& wrapper) {
  return QStringLiteral("Support: %1 return code= %2 state= %3")
      .arg(wrapper.supportLevel)
      .arg(wrapper.resultCode)
      .arg(wrapper.processState);
}

void KMO_OpenAndDisplay::failed(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item,
                                int direction, KMO_RoadHandBack& hold) {
  const quint64 serial = state_.openingSerial;
  std::optional<KMO_MessageBox> box;
  if (wrapper) {
    log(kmo_decodeFailureLine(*wrapper));
    if (wrapper->resultCode == kDecodeOutOfMemory) {
      decodeOutOfMemory(file, serial, hold);
      return;
    }
    const int support = wrapper->supportLevel;
    if (support == 0 || support == 2 || support == 3) box = showUnsupportedFile(file);
  } else if (!item) {
    log(QStringLiteral("No files received to OpenFileAndDisplay"));
    ports_.ui.unsupportedImage(kBrokenFileText.arg(QFileInfo(file).fileName()), QFileInfo(file).fileName());
    ports_.ui.clearExifDisplay();
  } else {
    box = showUnsupportedFile(file);
  }
  ports_.ui.setActionEnabled(QStringLiteral("TurnJPEG"), false);
  keepFileActive(file);
  if (!showBox(box, serial, file, hold)) return;
  // A broken file still prefetches around it, so paging on stays fast.
  const int d = direction == -3 ? 0 : direction;
  if (d < -1) {
    log(QStringLiteral("File broken, and NO PREFETCH: %1").arg(d));
  } else {
    log(QStringLiteral("File broken, but run prefetch: %1").arg(d));
    ports_.end.runPrefetch(d, 0, 0);
  }
  hold.handBackAll(QStringLiteral("openFilePart2: file not processed"));
  ports_.thumbs.blockThumbSignals(false);
  // Paging goes on past a file that cannot be shown: the operations queued
  // meanwhile are replayed as after any display, so a held key or a last
  // press of End is not lost on a broken file. A benchmark run counts the
  // file and turns the next page itself.
  const int op = ports_.end.computeNextOp();
  hold.releaseLock(false, true);
  log(QStringLiteral("OpenFileAndDisplay: end1"));
  if (!ports_.end.nextBenchmarkStep()) ports_.end.invokeNextOp(op);
}

// The view, the title and the bottom bar name the file before its box
// comes up.
std::optional<KMO_MessageBox> KMO_OpenAndDisplay::showUnsupportedFile(const QString& file) {
  const QFileInfo info(file);
  const QString name = info.fileName();
  std::optional<KMO_MessageBox> box;
  if (info.isReadable()) {
    if (pref(pref_key::WarnBrokenRaws) > 0)
      box = kmo_roadBox(KMO_MessageBox::Information, QStringLiteral("Cannot decode file"),
                        QStringLiteral("<p>No images found in file <b>%1</b><p>Broken file, or access "
                                       "denied, or unsupported format")
                            .arg(name));
    ports_.ui.unsupportedImage(kBrokenFileText.arg(name), name);
  } else {
    ports_.ui.unsupportedImage(QStringLiteral("<b>%1</b>: cannot open file, permissions denied.").arg(name),
                               name);
  }
  ports_.ui.setCurrentFile(file, 3);
  ports_.ui.updateStatusBar(float(ports_.clock.nowUs() - state_.openStartTime) / 1000.0f, -1);
  ports_.ui.updateStatusBarSelectionStatus(ports_.ui.fileSelected(file));
  ports_.ui.updateStatusBarFilename(true, name);
  ports_.ui.setWBSB(true);
  return box;
}

void KMO_OpenAndDisplay::decodeOutOfMemory(const QString& file, quint64 serial, KMO_RoadHandBack& hold) {
  endAfterOutOfMemory(
      file, serial,
      kmo_roadBox(KMO_MessageBox::Critical, QStringLiteral("Insufficient memory: cannot decode file"),
                  QStringLiteral("Insufficient memory, unable to decode file. <p>Consider decreasing "
                                 "<b>Decoded RAW cache size</b> value<br/>in Preferences-&gt;Performance "
                                 "tab")),
      hold);
  log(QStringLiteral("Corvid returns OOM error"));
}

void KMO_OpenAndDisplay::processingOutOfMemory(const QString& file, quint64 serial, KMO_RoadHandBack& hold) {
  log(QStringLiteral("OpenFileAndDisplay: no memory error"));
  endAfterOutOfMemory(
      file, serial,
      kmo_roadBox(KMO_MessageBox::Critical, QStringLiteral("Insufficient memory: cannot process RAW data"),
                  QStringLiteral("Insufficient memory for RAW processing<p>Consider decreasing "
                                 "<b>Decoded RAW cache size</b> value<br/>in Preferences-&gt;Performance "
                                 "tab if the problem persists")),
      hold);
}

// Running out of memory ends this open only: the memory the entries hold
// goes back to the caches before the box, the lock is free once the box is
// answered and paging stops, without a prefetch that would ask for more
// memory.
void KMO_OpenAndDisplay::endAfterOutOfMemory(const QString& file, quint64 serial, const KMO_MessageBox& box,
                                             KMO_RoadHandBack& hold) {
  hold.handBackAll(QStringLiteral("openFilePart2: out of memory"));
  keepFileActive(file);
  if (!showBox(box, serial, file, hold)) return;
  ports_.thumbs.blockThumbSignals(false);
  hold.releaseLock(true, true);
}

// A file that could not be shown stays the active row of the list: paging
// goes on from it and the position still counts it. Clearing the mark would
// leave no active row, which disables every paging action until the user
// picks a file by hand.
void KMO_OpenAndDisplay::keepFileActive(const QString& file) {
  ports_.thumbs.setFileActivationState(file, 3, false);
}
