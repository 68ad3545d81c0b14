#include "browse/opening/base/kmo_secondary_display.h"

#include <QFileInfo>

#include "browse/opening/base/kmo_log_line.h"
#include "browse/opening/base/kmo_open_and_display.h"
#include "browse/opening/base/kmo_road_hand_back.h"
#include "browse/opening/base/road_box.h"
#include "browse/opening/base/road_settings.h"
#include "decode/corvid_data_wrapper.h"
#include "vocab/pref_keys.h"

namespace {

// The raw decoder's result code for running out of memory.
constexpr qint32 kDecodeOutOfMemory = -100007;
// The processor's result for running out of memory.
constexpr int kProcessingOutOfMemory = 2;

const QString kMemoryAdvice = QStringLiteral(
    "Consider decreasing <b>Decoded RAW cache size</b> value<br/>in Preferences-&gt;Performance tab");

}  // namespace

KMO_SecondaryDisplay::KMO_SecondaryDisplay(const KMO_OpeningState& state, const Ports& ports)
    : state_(state), ports_(ports) {}

int KMO_SecondaryDisplay::pref(const pref_key_t& key) const {
  return kmo_roadSetting(ports_.settings, key);
}

void KMO_SecondaryDisplay::openFileAndDisplay(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item,
                                              int window, unsigned) {
  KMO_RoadHandBack hold(ports_.caches, ports_.lock, wrapper, item);
  if (window < 0 || window >= ports_.window.secondaryWindowCount() || file.isEmpty()) {
    // The layout changed while the file decoded. The entries go back to
    // their caches: kept, their slots would stay locked for good.
    log(KMO_LogLine() << "openFile2AndDisplay wrong file" << file << "or window index" << window);
    hold.handBackAll(QStringLiteral("openFile2AndDisplay: window not shown"));
    hold.releaseLock(false, false);
    return;
  }
  const bool hadImage = ports_.steps.sceneHoldsImage(window);
  if (!state_.cachesRunning) {
    // Stopping or paused caches take their entries back now.
    hold.handBackAll(QStringLiteral("openFile2AndDisplay: caches stopped"));
    hold.releaseLock(true, true);
    ports_.ui.scheduleFilmstripViewTimer(100);
    return;
  }
  if (KMO_OpenAndDisplay::nothingToShow(wrapper, item)) {
    failed(file, wrapper, hold);
    return;
  }
  if (!display(file, wrapper, item, window, hold)) return;
  ports_.steps.showInWindow(wrapper, window, hadImage);
  hold.handBackWrapper(QStringLiteral("openFilesPart2: raw processing OK"));
  hold.releaseLock(false, true);
  log(QStringLiteral("OpenFile2AndDisplay: finally unlocking processing"));
  ports_.steps.nameWindow(file, window);
}

// Parameters, processing and the warnings about the raw data; the decoded
// image goes back as soon as the processor has its own copy. False when the
// processing ran out of memory (the road has ended then).
bool KMO_SecondaryDisplay::display(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item, int window,
                                   KMO_RoadHandBack& hold) {
  KMO_SecondaryDisplayPort& steps = ports_.steps;
  const bool xmpEnabled = KMO_OpenAndDisplay::xmpEnabledForType(ports_.settings, file);
  steps.prepareParameters(file, wrapper, xmpEnabled);
  log(KMO_LogLine() << "Secondary window processing for file" << file << "to window" << window);
  if (steps.processFile(wrapper, item) == kProcessingOutOfMemory) {
    log(QStringLiteral("OpenFileAndDisplay: no memory error"));
    outOfMemory(QStringLiteral("Insufficient memory: cannot process RAW data"),
                QStringLiteral("Insufficient memory for RAW processing<p>") + kMemoryAdvice +
                    QStringLiteral(" if the problem persists"),
                hold);
    return false;
  }
  steps.takeLoneImageXmp(file, item, xmpEnabled);
  hold.handBackItem();
  warnAboutRawData(file, wrapper);
  return true;
}

void KMO_SecondaryDisplay::warnAboutRawData(const QString& file, const CorvidData_wrapper* wrapper) {
  if (!wrapper || pref(pref_key::WarnBrokenRaws) < 1) return;
  const QString name = QFileInfo(file).fileName();
  if (!ports_.steps.rawDataPresent() && wrapper->supportLevel == 3) {
    ports_.prompt.exec(kmo_roadBox(KMO_MessageBox::Information,
                                   QStringLiteral("Cannot decode RAW data from file"),
                                   QStringLiteral("<p><b>%1</b>: broken RAW data in file.").arg(name)));
  } else if (wrapper->unpacker_data.data_error_count > 0) {
    ports_.prompt.exec(kmo_roadBox(KMO_MessageBox::Information, QStringLiteral("Errors detected in RAW file"),
                                   QStringLiteral("<p><b>%1</b>: data errors detected.").arg(name)));
  }
}

void KMO_SecondaryDisplay::failed(const QString& file, CorvidData_wrapper* wrapper, KMO_RoadHandBack& hold) {
  if (wrapper) {
    log(kmo_decodeFailureLine(*wrapper));
    if (wrapper->resultCode == kDecodeOutOfMemory) {
      ports_.log.warning(QStringLiteral("Corvid returns OOM error"));
      outOfMemory(QStringLiteral("Insufficient memory: cannot decode file"),
                  QStringLiteral("Insufficient memory, unable to decode file. <p>") + kMemoryAdvice, hold);
      return;
    }
    const int support = wrapper->supportLevel;
    const QFileInfo info(file);
    if ((support == 0 || support == 2 || support == 3) && info.isReadable() &&
        pref(pref_key::WarnBrokenRaws) > 0)
      ports_.prompt.exec(
          kmo_roadBox(KMO_MessageBox::Information, QStringLiteral("Cannot decode file"),
                      QStringLiteral("<p>No images found in file <b>%1</b><p>Broken file, or access "
                                     "denied, or unsupported format")
                          .arg(info.fileName())));
    hold.handBackWrapper(QStringLiteral("openFilePart2: file not processed"));
  } else {
    log(QStringLiteral("No files received to OpenFile2AndDisplay"));
  }
  hold.handBackAll(QStringLiteral("openFilePart2: file not processed"));
  hold.releaseLock(true, true);
  log(QStringLiteral("OpenFile2AndDisplay: end1"));
}

// Running out of memory ends this open only, as on the primary road: the
// entries' memory goes back to the caches and the lock is free.
void KMO_SecondaryDisplay::outOfMemory(const QString& title, const QString& text, KMO_RoadHandBack& hold) {
  ports_.prompt.exec(kmo_roadBox(KMO_MessageBox::Critical, title, text));
  hold.handBackAll(QStringLiteral("openFilePart2: out of memory"));
  hold.releaseLock(true, true);
}
