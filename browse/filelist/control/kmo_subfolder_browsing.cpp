/*
 * Gathers the files below a root folder in two phases, folders first and then files, and passes
 * them to the shared KMO_FixedLists. Control runs from the action through the selection dialog to
 * openFolderWithSubfolders_part2(), which can also be called directly and skips the dialog. The
 * collecting_ flag guards both entries against re-entry, since the event loop runs during a
 * collection. CollectionHold sets that flag and releases it by scope, so a cancelled phase needs
 * no clean-up of its own.
 */
#include "browse/filelist/control/kmo_subfolder_browsing.h"

#include <QDebug>
#include <QDir>

#include "browse/filelist/base/fixed_list_file.h"
#include "browse/filelist/base/subfolder_collection.h"
#include "browse/filelist/control/kmo_fixed_lists.h"
#include "browse/filelist/kmo_browse_lists_port.h"
#include "browse/opening/base/kmo_message_box.h"
#include "browse/opening/base/kmo_prompt_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/pref_keys.h"

// Ends with nullptr, which stops the loop in CollectionHold; a new id must go before it.
const char* const KMO_SubfolderBrowsing::heldActions[] = {
    "OpenFile", "OpenFolder", "OpenFolderwSubfolders", "OpenFileList", "HotfolderMode", "SlideShowMode", nullptr};

namespace {

// Read afresh on each call, so the dialog and the collection after it both use the settings as
// they are at that moment.
kmo_browse_limits_t subfolderLimits(KMO_SettingsPort& s) {
  return kmo_browse_limits_t::fromSettings(s.intValue(pref_key::SubFolderFolderLimitMode, 1),
                                           s.intValue(pref_key::SubFolderFolderLimitCount, 100),
                                           s.intValue(pref_key::SubFolderFileLimitMode, 1),
                                           s.intValue(pref_key::SubFolderFileLimitCount, 10000));
}

// Holds off the browse and open actions and every other list while a
// collection runs, and gives back exactly what it took when it ends.
class CollectionHold {
 public:
  CollectionHold(KMO_BrowseListsPort& w, KMO_FixedLists& lists, bool& collecting)
      : w_(w), lists_(lists), collecting_(collecting) {
    collecting_ = true;
    lists_.setHeld(true);
    for (const char* const* id = KMO_SubfolderBrowsing::heldActions; *id; ++id) {
      const QString name = QString::fromLatin1(*id);
      // An action that was already disabled is not noted, otherwise the destructor would enable
      // something another part had switched off.
      if (!w_.actionEnabled(name)) continue;
      disabled_ << name;
      w_.setActionEnabled(name, false);
    }
  }
  // Runs on every way out of the collection, including an early return after a cancel.
  ~CollectionHold() {
    for (const QString& name : disabled_) w_.setActionEnabled(name, true);
    lists_.setHeld(false);
    collecting_ = false;
  }
  // A copy would give the actions back a second time, while the first hold might still be needed.
  CollectionHold(const CollectionHold&) = delete;
  CollectionHold& operator=(const CollectionHold&) = delete;

 private:
  KMO_BrowseListsPort& w_;
  KMO_FixedLists& lists_;
  // Refers to the owner's flag, so the owner has to outlive the hold.
  bool& collecting_;
  QStringList disabled_;
};

}  // namespace

KMO_SubfolderBrowsing::KMO_SubfolderBrowsing(KMO_BrowseListsPort& window, KMO_SettingsPort& settings,
                                             KMO_PromptPort& prompt, KMO_FixedLists& lists, ChooseRoot chooseRoot,
                                             MakeProgress makeProgress)
    : w_(window),
      settings_(settings),
      prompt_(prompt),
      lists_(lists),
      chooseRoot_(std::move(chooseRoot)),
      makeProgress_(std::move(makeProgress)) {}

void KMO_SubfolderBrowsing::openFolderWithSubfolders() {
  QString proposed = w_.currentFolder();
  if (proposed.isEmpty()) proposed = w_.openedFolder();
  if (proposed.isEmpty()) proposed = QDir::currentPath();
  openFolderWithSubfolders_ex(proposed);
}

void KMO_SubfolderBrowsing::openFolderWithSubfolders_ex(const QString& folder) {
  // Tested before the dialog opens, so the user is not asked for a folder that would then be
  // refused.
  if (collecting_) {
    qDebug() << "openFolderWithSubfolders: refused while a subfolder collection runs" << folder;
    return;
  }
  const kmo_browse_limits_t limits = subfolderLimits(settings_);
  const QString depthKey = QStringLiteral("LastUsedSubfolderDepth");
  QString chosen = folder;
  int depth = w_.lastUsedValue(depthKey, 3).toInt();
  // A refused dialog ends here, before the depth is stored, so the last accepted depth is proposed
  // again next time.
  if (!chooseRoot_(chosen, depth, limits.folderLimit(), limits.fileLimit())) return;
  w_.storeLastUsed(depthKey, depth);
  qDebug() << "openFolderWithSubfolders(): selected folder" << chosen << depth;
  openFolderWithSubfolders_part2(chosen, depth, true);
}

bool KMO_SubfolderBrowsing::openFolderWithSubfolders_part2(const QString& folder, int depth, bool doRefresh) {
  if (collecting_) {
    qDebug() << "openFolderWithSubfolders_part2: refused while a subfolder collection runs" << folder;
    return false;
  }
  // Must be a named local: an unnamed temporary would release the hold before collect() begins.
  CollectionHold hold(w_, lists_, collecting_);
  collect(folder, depth, doRefresh);
  // True means that the collection was run, not that it found files; a cancelled one gives true as
  // well.
  return true;
}

void KMO_SubfolderBrowsing::collect(const QString& folder, int depth, bool doRefresh) {
  const kmo_browse_limits_t limits = subfolderLimits(settings_);
  // One progress object serves both phases; its starting range is computed from the two limits for
  // the folder phase.
  std::unique_ptr<KMO_CollectionProgress> progress =
      makeProgress_(folderPhaseRange(limits.folderLimit(), limits.fileLimit()));
  const kmo_subfolder_folders_t folders = collectFolders(folder, depth, limits.folderLimit(), *progress);
  qDebug() << "openFolderWithSubfolders_ex: Fetched " << folders.all.size() << "folders" << folders.cancelled;
  // Cancelling either phase returns before the folder is remembered or a list is handed over, so
  // the shown list stays.
  if (folders.cancelled) return;
  const kmo_subfolder_files_t files =
      collectFiles(folders.all, depth, w_.extensions().fullList(), limits.fileLimit(), *progress);
  qDebug() << "openFolderWithSubfolders_ex: Fetched " << files.files.size() << "files" << files.cancelled;
  if (files.cancelled) return;
  // The box appears by default, as a missing setting counts as 1; 0 silences it.
  if (!files.duplicates.isEmpty() && settings_.intValue(pref_key::WarnDuplicatedSubfolders, 1) > 0)
    warnDuplicates(files.duplicates);
  // A missing setting counts as 0, so the root is remembered by default; 1 or more skips this
  // call. An empty root is not remembered.
  if (settings_.intValue(pref_key::RememberVisitedSubfolders, 0) < 1 && !folder.isEmpty())
    w_.rememberFolder(folder);
  lists_.openStaticFilelist_ex(folder, files.files, files.visited, BrowseSubfolders, depth, doRefresh);
}

// The answer of the box is ignored: it only informs, and the collection goes on with the files it
// has.
void KMO_SubfolderBrowsing::warnDuplicates(const QStringList& duplicates) {
  KMO_MessageBox box;
  box.icon = KMO_MessageBox::Warning;
  box.title = QStringLiteral("Duplicated subfolders found");
  box.text = duplicateFoldersText(duplicates);
  box.labelMinWidthW = duplicateFoldersLabelWidth(duplicates);
  prompt_.exec(box);
}
