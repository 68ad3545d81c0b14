#include "browse/filelist/kmo_hotfolder_mode.h"

#include <QDebug>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/hotfolder_rules.h"
#include "vocab/pref_keys.h"

namespace {

const QString kLastUsedWarning = QStringLiteral("DisableHotfolderWarning");
constexpr int kFeedbackMs = 500;

}  // namespace

KMO_HotfolderMode::KMO_HotfolderMode(KMO_HotfolderModePort& port, notify_t notify)
    : port_(port), notify_(std::move(notify)) {}

void KMO_HotfolderMode::toggle() {
  if (port_.browsingMode() & BrowseHotfolder)
    turnOff(false);
  else
    turnOn();
  port_.setFolderCaption(captionText());
}

QString KMO_HotfolderMode::captionText() {
  return hotfolderCaptionText(port_.currentFolder(), port_.openedFolder(), port_.browsingMode() == BrowseHotfolder);
}

hotfolder_params_t KMO_HotfolderMode::makeParams() {
  hotfolder_params_t p;
  p.folder = port_.currentFolder();
  if (p.folder.isEmpty()) p.folder = port_.openedFolder();
  p.extensions = port_.buildFileExtData();
  p.refreshPeriodMs = hotfolderRefreshPeriodMs(port_.intPref(pref_key::HotFolderForcedRefresh, 1),
                                               port_.floatPref(pref_key::HotFolderRefreshPeriod, 1.5f));
  p.flags = hotfolderFlags(port_.intPref(pref_key::JoinRawAndJpeg, 1),
                           port_.intPref(pref_key::HotFolderJoinFilesMode, 0),
                           port_.intPref(pref_key::HotFolderCheckMetadata, 0),
                           port_.intPref(pref_key::HotFolderSortOrder, 0));
  return p;
}

void KMO_HotfolderMode::turnOn() {
  port_.turnSlideshowOff(true);
  if (port_.lastUsedBool(kLastUsedWarning, false)) {
    port_.showFeedback(QStringLiteral("Hotfolder mode"), kFeedbackMs);
  } else {
    const QString styleSheet = port_.intPref(pref_key::DialogsFont, 0) > 0 ? port_.dialogStyleSheet() : QString();
    bool dontShowAgain = false;
    const bool ok = notify_ && notify_(styleSheet, dontShowAgain);
    if (dontShowAgain) port_.storeLastUsedBool(kLastUsedWarning, true);
    if (!ok) {
      // The action is checkable: its trigger has already checked it.
      port_.setHotfolderAction(false, QStringLiteral("Hotfolder mode"));
      return;
    }
  }
  port_.setCacheMode(BrowseHotfolder);
  port_.startWatch(makeParams());
  port_.setBrowsingMode(BrowseHotfolder);
  port_.setHotfolderAction(true, QStringLiteral("Stop Hotfolder mode"));
}

void KMO_HotfolderMode::turnOff(bool onlyIfActive) {
  if (onlyIfActive && port_.browsingMode() != BrowseHotfolder) return;
  port_.showFeedback(QStringLiteral("Hotfolder mode off"), kFeedbackMs);
  port_.stopWatch();
  port_.setCacheMode(0);
  port_.setBrowsingMode(BrowseFolder);
  port_.setHotfolderAction(false, QStringLiteral("Hotfolder mode"));
  port_.refreshCurrentDir();
}

void KMO_HotfolderMode::openBatch(const DualFileInfoList& files) {
  if (files.isEmpty()) return;
  const int raise = port_.intPref(pref_key::RaiseWindowOnDrop, 1);
  if (raise > 0 && (raise == 2 || port_.fullscreenChecked())) port_.raiseWindow();
  const QString last = files.last().mainFile.filePath();
  if (!last.isEmpty()) port_.setMDFetcherThreads(last);
  port_.startAllCaches();
  port_.clearPager();
  port_.takeProcessingLock();
  port_.clearThumbnailRequests();
  const int priority = port_.intPref(pref_key::ThumbnailDecoderPriority, 1);
  if (priority == 2 || (priority == 1 && !port_.gridShown())) {
    qDebug() << "Pausing thumbnail fetcher";
    port_.pauseThumbnailFetcher();
  }
  port_.markOpenStart();
  qDebug() << "Invoking open" << last;
  port_.openInCache(files);
}
