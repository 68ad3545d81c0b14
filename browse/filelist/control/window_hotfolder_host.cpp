/*
 * Gives the hotfolder mode and the slideshow their access to the main window: settings, browse
 * state, caches, feedback and dialogs. Calls go to the controller or its parts, and services that
 * may be absent are tested on use. Starting one mode can end the other, which runs through the
 * controller's turnSlideshowOff() and turnHotfolderOff(). Opening a batch is split into small
 * steps here, and their order is up to the caller.
 */
#include "browse/filelist/control/window_hotfolder_host.h"

#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

#include "app/base/kmo_fontinfo.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/filelist/control/kmo_slideshow_runner.h"
#include "browse/filelist/kmo_hotfolder_mode.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_xmp_feedback.h"
#include "prefs/base/kmo_interface_style.h"
#include "services/kmo_file_list_service.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "widgets/kmo_gui.h"
#include "widgets/kmo_slideshow_dialog.h"
#include "window/kmo_window_services.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace {

const char kLastUsed[] = "LastUsed";
// The image-processing lock before a batch opens: attempts and ms each.
constexpr int kLockTries = 199;
// Together with the 199 tries this allows about six seconds of waiting: 199 x 30 ms = 5970 ms.
constexpr int kLockAttemptMs = 30;

}  // namespace

KMO_WindowHotfolderHost::KMO_WindowHotfolderHost(KMO_BrowseModesController& controller)
    : w(controller.parts()), c(controller) {}

// ---- settings ----

int KMO_WindowHotfolderHost::intPref(const pref_key_t& key, int def) {
  // `def` is used only when the key is missing; a stored 0 is returned as 0.
  return w.prefs.ints.value(key, def);
}

float KMO_WindowHotfolderHost::floatPref(const pref_key_t& key, float def) {
  return w.prefs.floats.value(key, def);
}

bool KMO_WindowHotfolderHost::lastUsedBool(const QString& key, bool def) {
  return KMO_Settings(kLastUsed).value(key, def).toBool();
}

void KMO_WindowHotfolderHost::storeLastUsedBool(const QString& key, bool value) {
  KMO_Settings store(kLastUsed);
  // The explicit sync writes the value at once.
  store.setValue(key, value);
  store.sync();
}

int KMO_WindowHotfolderHost::lastUsedInt(const QString& key, int def) {
  // A stored value that cannot be read as a number gives 0, not `def`.
  return KMO_Settings(kLastUsed).value(key, def).toInt();
}

void KMO_WindowHotfolderHost::storeLastUsedInt(const QString& key, int value) {
  KMO_Settings(kLastUsed).setValue(key, value);
}

QString KMO_WindowHotfolderHost::dialogStyleSheet() {
  return w.style.dialogStyle;
}

extFileListInfo_t KMO_WindowHotfolderHost::buildFileExtData() {
  return w.late.windowServices().settings.buildFileExtData();
}

// ---- browse state ----

int KMO_WindowHotfolderHost::browsingMode() {
  return int(c.browsingMode());
}

void KMO_WindowHotfolderHost::setBrowsingMode(int mode) {
  // The number is cast without a range check, so callers must pass a valid browsingMode_t value.
  // Without an opening road there is no state to change.
  if (c.images().road()) c.images().road()->browsing().browsingMode = browsingMode_t(mode);
}

// Separate from setBrowsingMode(): this sets the mode of the file-name cache, and neither call
// updates the other.
void KMO_WindowHotfolderHost::setCacheMode(int mode) {
  if (w.caches.fileNameCache()) w.caches.fileNameCache()->cacheMode = mode;
}

QString KMO_WindowHotfolderHost::currentFolder() {
  return w.context.currentFolder();
}

QString KMO_WindowHotfolderHost::openedFolder() {
  return c.images().road() ? c.images().road()->state().openedFolder : QString();
}

void KMO_WindowHotfolderHost::setHotfolderAction(bool checked, const QString& text) {
  if (QAction* action = w.keyact.action_map.value(QStringLiteral("HotfolderMode"))) {
    // Has to come first, because Qt ignores setChecked() on an action that is not checkable.
    action->setCheckable(true);
    action->setChecked(checked);
    action->setText(text);
  }
}

// Shows a short text in the middle of the window and hides it after `ms`. The text is logged even
// when the feedback panel does not exist.
void KMO_WindowHotfolderHost::showFeedback(const QString& text, int ms) {
  KMO_XMP_Feedback* feedback = w.gui.xmpFeedback;
  qDebug().noquote() << "Feedback:" << text;
  if (!feedback || !feedback->textLabel) return;
  feedback->textLabel->setText(text);
  // The panel takes the size of its new text first, since the centring below uses its width and
  // height.
  feedback->adjustSize();
  const QRect area = w.window.geometry();
  feedback->move(area.center() - QPoint(feedback->width() / 2, feedback->height() / 2));
  feedback->show();
  // The panel is the timer's context object, so the callback is dropped if the panel is destroyed
  // before it fires.
  QTimer::singleShot(ms, feedback, [feedback, text] {
    // An older timer must not hide a newer message: if "Slideshow stopped" replaces "Slideshow
    // mode" after 200 ms, the first timer finds a different text at 500 ms and leaves the panel to
    // the second one.
    if (feedback->textLabel->text() == text) feedback->hide();
  });
}

void KMO_WindowHotfolderHost::setFolderCaption(const QString& text) {
  if (kmo_file_list_service* list = c.fileList()) list->setFolderCaption(text);
}

void KMO_WindowHotfolderHost::turnSlideshowOff(bool onlyIfActive) { c.turnSlideshowOff(onlyIfActive); }

// KMO_SlideshowRunner::turnOn() calls this with true before it looks for the current file.
void KMO_WindowHotfolderHost::turnHotfolderOff(bool onlyIfActive) { c.turnHotfolderOff(onlyIfActive); }

// ---- the watch ----

void KMO_WindowHotfolderHost::startWatch(const hotfolder_params_t& p) { c.hotfolder().start(p); }

void KMO_WindowHotfolderHost::stopWatch() { c.hotfolder().stop(); }

void KMO_WindowHotfolderHost::refreshCurrentDir() {
  w.late.refreshCurrentFolder();
}

// ---- opening a batch ----

bool KMO_WindowHotfolderHost::fullscreenChecked() {
  QAction* action = w.keyact.action_map.value(QStringLiteral("Fullscreen"));
  // A missing action counts as not fullscreen.
  return action && action->isChecked();
}

void KMO_WindowHotfolderHost::raiseWindow() {
  // Activating gives the window the keyboard focus, raising puts it above the others; the two are
  // separate requests to the window system.
  w.window.activateWindow();
  w.window.raise();
}

void KMO_WindowHotfolderHost::setMDFetcherThreads(const QString& path) {
  w.caches.setMDFetcherThreads(path);
}

void KMO_WindowHotfolderHost::startAllCaches() {
  w.caches.startAllCaches();
}

void KMO_WindowHotfolderHost::clearPager() {
  w.caches.clearPager();
}

void KMO_WindowHotfolderHost::takeProcessingLock() {
  w.caches.waitForProcessing(kLockTries, kLockAttemptMs,
                             QStringLiteral("openHotfolderFile: waiting for processing mutex"), false, false);
}

void KMO_WindowHotfolderHost::clearThumbnailRequests() {
  if (w.thumbnailData) w.thumbnailData->clearFiles();
}

bool KMO_WindowHotfolderHost::gridShown() {
  // Page 1 of the central stack is taken as the grid, so reordering the pages would break this
  // test.
  return w.gui.centralStack && w.gui.centralStack->currentIndex() == 1;
}

void KMO_WindowHotfolderHost::pauseThumbnailFetcher() {
  if (w.thumbnailData && w.thumbnailData->decoder) w.thumbnailData->decoder->fetchPaused = 1;
}

void KMO_WindowHotfolderHost::markOpenStart() {
  KMO_OpeningRoad* road = c.images().road();
  if (!road) return;
  // Milliseconds times 1000 puts the time on a microsecond scale, though it still advances in
  // whole milliseconds: 5 ms becomes 5000.
  road->state().openStartTime = QDateTime::currentMSecsSinceEpoch() * 1000;
  // Any opening still under way (one waiting behind a box, say) is
  // overtaken by the batch's.
  ++road->state().openingSerial;
}

void KMO_WindowHotfolderHost::openInCache(const DualFileInfoList& files) {
  w.late.openHotfolderFiles(files);
}

// ---- the slideshow ----

QAbstractItemModel* KMO_WindowHotfolderHost::thumbModel() {
  return w.context.listModel();
}

QModelIndex KMO_WindowHotfolderHost::filmstripIndex() {
  // Without a filmstrip the index is invalid, which makes the slideshow look up the current file
  // by its path instead.
  return w.thumbnailData && w.thumbnailData->filmstripView ? w.thumbnailData->filmstripView->currentIndex()
                                                           : QModelIndex();
}

QString KMO_WindowHotfolderHost::currentFile() {
  return w.context.currentFile();
}

QModelIndex KMO_WindowHotfolderHost::indexOfPath(const QString& path) {
  // An invalid index stands for a missing list model, and turnOn() then does not start.
  return w.context.listModel() ? w.context.listModel()->indexOfPath(path) : QModelIndex();
}

// Runs the slideshow dialog with the given values as its proposal. The references are overwritten
// only on acceptance, so after a refusal they still hold what the caller passed.
bool KMO_WindowHotfolderHost::askParams(int& direction, int& fileLimit, int& delayMs) {
  KMO_Slideshow_dialog* dialog = w.late.slideshowDialog();
  if (!dialog) return false;
  dialog->setParams(direction, fileLimit, delayMs);
  dialog->applyStyles(w.style.infoStyleTable, w.fonts.panelFontSize);
  // Keeps the "HideAll" action from being triggered while the dialog is open.
  w.actions.setActionEnabled(QStringLiteral("HideAll"), false);
  const int result = dialog->runme(&w.window);
  // Enabled again before the result is examined, so a refused dialog restores it too.
  w.actions.setActionEnabled(QStringLiteral("HideAll"), true);
  if (result != QDialog::Accepted) return false;
  dialog->getParams(direction, fileLimit, delayMs);
  return true;
}

void KMO_WindowHotfolderHost::attachTimeline(bool on) {
  // The same timeline the runner starts and stops, as both take it from the slideshow state.
  QTimeLine* timeline = c.slideshowState().timeline;
  if (on)
    QObject::connect(timeline, &QTimeLine::frameChanged, &c, &KMO_BrowseModesController::slideshowNextFileSlot,
                     Qt::UniqueConnection);
  else
    QObject::disconnect(timeline, &QTimeLine::frameChanged, &c, &KMO_BrowseModesController::slideshowNextFileSlot);
}

bool KMO_WindowHotfolderHost::processingBusy() {
  KMO_OpeningRoad* road = c.images().road();
  // Without an opening road nothing can be under way, so the answer is not busy.
  return road && road->lock().isHeld();
}

void KMO_WindowHotfolderHost::goToFileByIndex(int row, int direction) {
  // One attempt with a wait of 0 ms, so a timeline frame does not block the GUI thread; if it
  // fails, the file on screen stays.
  if (!w.caches.waitForProcessing(1, 0, QString(), false, false)) return;
  c.images().goToFileByIndex(row, direction);
}
