/*
 * Turns a list of files into the browsed list. A list file chosen by the user is read into lines,
 * resolved to files and folders under the configured limits, and passed to openStaticFilelist_ex,
 * which also takes lists resolved elsewhere. That method asks for consent first, then clears the
 * old state, records the browse state and has the window show the files. A separate check decides
 * whether a special mode may be left for a single file or folder. All window, settings and prompt
 * access goes through the ports given at construction.
 */
#include "browse/filelist/control/kmo_fixed_lists.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

#include "browse/filelist/base/fixed_list_file.h"
#include "browse/filelist/kmo_browse_lists_port.h"
#include "browse/opening/base/kmo_message_box.h"
#include "browse/opening/base/kmo_prompt_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/pref_keys.h"

KMO_FixedLists::KMO_FixedLists(KMO_BrowseListsPort& window, KMO_SettingsPort& settings, KMO_PromptPort& prompt,
                               Notice notice)
    : w_(window), settings_(settings), prompt_(prompt), notice_(std::move(notice)) {}

// Shows an error box itself when the file cannot be opened and returns an empty list, so callers
// need only test for emptiness and should not report the failure again.
QStringList KMO_FixedLists::readFilenamesFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    KMO_MessageBox box;
    box.icon = KMO_MessageBox::Critical;
    box.title = QStringLiteral("Cannot read file");
    box.text = QStringLiteral("Cannot read data from file %1").arg(QDir::toNativeSeparators(path));
    prompt_.exec(box);
    return {};
  }
  return listFileLines(file.readAll());
}

void KMO_FixedLists::openFileList() {
  // The dialog starts in the current folder, else in the opened folder, else in the process's
  // working directory.
  QString start = w_.currentFolder();
  if (start.isEmpty()) start = w_.openedFolder();
  if (start.isEmpty()) start = QDir::currentPath();
  const QString path = prompt_.getOpenFileName(QCoreApplication::translate("KMO_MainWindow", "Open File list"),
                                               start, w_.extensions().textfilefilter());
  if (path.isEmpty()) return;
  const QFileInfo chosen(path);
  // A path that is not a readable file is ignored without a message.
  if (chosen.isFile() && chosen.isReadable()) openStaticFilelist(path, true);
}

void KMO_FixedLists::openStaticFilelist(const QString& listPath, bool clearFirst) {
  // Collecting subfolders lets the event loop run, so this command can arrive in the middle of it.
  // Only this entry tests the flag; openStaticFilelist_ex does not, so it stays usable while the
  // flag is set.
  if (held_) {
    qDebug() << "openStaticFilelist: refused while a subfolder collection runs" << listPath;
    return;
  }
  const QStringList lines = readFilenamesFromFile(listPath);
  if (lines.isEmpty()) return;
  // List files share the folder and file limits of subfolder browsing. Unset preferences fall back
  // to mode 1 with counts of 100 folders and 10000 files.
  const kmo_browse_limits_t limits = kmo_browse_limits_t::fromSettings(
      settings_.intValue(pref_key::SubFolderFolderLimitMode, 1),
      settings_.intValue(pref_key::SubFolderFolderLimitCount, 100),
      settings_.intValue(pref_key::SubFolderFileLimitMode, 1),
      settings_.intValue(pref_key::SubFolderFileLimitCount, 10000));
  // The folder given along is the list file's own, made absolute, not the working directory.
  const kmo_resolved_list_t list =
      resolveFixedList(lines, QFileInfo(listPath).absolutePath(), w_.extensions().allExtLower, limits);
  // Stopping here leaves the list on display untouched when nothing could be resolved.
  if (list.files.isEmpty()) return;
  // A list file has no folder depth of its own, so -1 is recorded as the depth.
  openStaticFilelist_ex(listPath, list.files, list.folders, BrowseFixedList, -1, clearFirst);
}

void KMO_FixedLists::openStaticFilelist_ex(const QString& source, const QList<QFileInfo>& files,
                                           const QSet<QString>& folders, browsingMode_t mode, int depth,
                                           bool clearFirst) {
  const QString warningKey = QStringLiteral("DisableFixedFileListWarning");
  // One key serves both modes: once the notice is switched off for a file list, it no longer
  // appears for subfolders either.
  if (!w_.lastUsedValue(warningKey, false).toBool()) {
    bool dontShowAgain = false;
    const bool ok = notice_(w_.dialogStyleSheet(), dontShowAgain, mode);
    // Stored before the answer is looked at, so the choice is kept even when the user refuses.
    // Later calls then skip the notice and go straight on.
    if (dontShowAgain) w_.storeLastUsed(warningKey, true);
    if (!ok) return;
  }
  // Everything from here on changes state, so any new reason to refuse belongs above this line.
  w_.clearUndoHistory();
  w_.clearThumbnailRequests();
  if (clearFirst) w_.emptyDisplayedList();
  w_.setSomethingOpened();
  if (!source.isEmpty()) w_.setMDFetcherThreads(source);
  w_.startAllCaches();
  w_.clearPager();
  // The wait comes before the browse state is rewritten below, so that processing under way gets
  // time to finish with the old state.
  w_.waitForProcessing(199, 30, QStringLiteral("openStaticFilelist: waiting for processing mutex"));
  kmo_browsing_t& browsing = w_.browsing();
  // Folders, depth and source are set before openFixedList runs, so the window finds the new state
  // when it lists the files.
  browsing.browseFolders = folders;
  w_.clearFolderTreeWatcher();
  browsing.browseDepth = depth;
  browsing.browseSource = source;
  const unsigned sortCode = fixedListSortCode(settings_.intValue(pref_key::FixedFilelistSortMode, 1),
                                              settings_.intValue(pref_key::SubFolderFullPathSort, 1));
  w_.openFixedList(files, source, mode, sortCode);
}

bool KMO_FixedLists::allowSwitchToNormalModeByFile(const QString& path, bool isFile, bool subfolderLike) {
  const QString title = subfolderLike ? QStringLiteral("Subfolder browse") : QStringLiteral("Hotfolder");
  const QString lower = subfolderLike ? QStringLiteral("subfolder browse") : QStringLiteral("hotfolder");
  // The setting has three outcomes: 0 refuses, 1 asks, and 2 or more allows without asking. An
  // unset preference counts as 1. Subfolder-like modes and hot-folder mode each have their own
  // key.
  const int v = settings_.clampedValue(
      subfolderLike ? pref_key::SubFolderDropBehaviour : pref_key::HotFolderDropBehaviour, 1);
  if (v >= 2) {
    qDebug() << "Indirect transition to normal mode always enabled" << path;
    return true;
  }
  if (v == 0) {
    qDebug() << "Indirect transition to normal mode prohibited by settings" << path;
    return false;
  }
  KMO_MessageBox box;
  box.icon = KMO_MessageBox::Information;
  box.title = QStringLiteral("%1 mode cancellation").arg(title);
  // All four values go into a single arg call, which replaces the markers in one pass. With
  // chained calls, a path containing "%2" would have its own text replaced. For a file in
  // subfolder mode, %1 is the path, %2 "file", %3 "subfolder browse" and %4 "Subfolder browse".
  box.text = QStringLiteral(
                 "You're switching from %3 mode to normal browse mode with %2<br/><b>%1</b><br/>Please confirm that "
                 "transistion.<p>Use <i>Preferences - Special browse modes - %4 mode - File/Folder open attempt</i> "
                 "setting to tune this warning message.")
                 .arg(QDir::toNativeSeparators(path), isFile ? QStringLiteral("file") : QStringLiteral("folder"),
                      lower, title);
  box.withCancel = true;
  if (prompt_.exec(box)) {
    qDebug() << "Indirect transition to normal mode confirmed by user" << path;
    return true;
  }
  qDebug() << "Indirect transition to normal mode denied by user" << path;
  return false;
}
