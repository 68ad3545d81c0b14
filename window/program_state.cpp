/*
 * Stores a snapshot of the interface in QSettings and reads the rename dialog's share of it back.
 * writeProgramState drives the writing: it hands sub-records to helpers, which write into whatever
 * group the store has open, so the group must be right before a helper runs. An empty optional
 * record is skipped and the values already stored stay; the folder path filter is the exception,
 * since its key is then removed. The key texts are the only link between the writing and the
 * reading side, so both must change together.
 */
#include "window/program_state.h"

#include <QDebug>
#include <QSettings>
#include <algorithm>

#include "app/base/interface_state.h"
#include "widgets/settings_bytes.h"

namespace {

// The largest value a numeric preference is stored with.
constexpr int kPrefLimit = 999999;

// The key is decoded as Latin-1, so key literals have to stay within that character set to be
// stored under the name they show.
void set(QSettings& store, const char* key, const QVariant& value) {
  store.setValue(QString::fromLatin1(key), value);
}

// The prefix keeps two views apart in one group: "Filmstrip" gives "FilmstripThumbnailWidth" and
// "Grid" gives "GridThumbnailWidth". The record's hMargin is not written here; the caller stores
// it for the grid alone.
void writeThumbnailView(QSettings& store, const QString& prefix, const thumbnail_view_state_t& v) {
  const auto key = [&prefix](const char* name) { return prefix + QLatin1String(name); };
  store.setValue(key("ThumbnailWidth"), v.width);
  store.setValue(key("ThumbnailSquare"), v.square);
  store.setValue(key("Filenames"), v.filenames);
  store.setValue(key("Rating"), v.rating);
  store.setValue(key("TooltipMode"), v.tooltipMode);
  store.setValue(key("ShowIcons"), v.showIcons);
  store.setValue(key("ExifFields"), v.exifFields);
  store.setValue(key("ExifDisplay"), v.exifDisplay);
  store.setValue(key("ShowLocked"), v.showLocked);
}

void writeFoldersPanel(QSettings& store, const folders_panel_state_t& f) {
  set(store, "favoriteFoldersVisible", f.favoritesVisible);
  // Without both conditions the splitter state stored earlier stays, so hiding the favourites does
  // not lose the position they had.
  if (f.favoritesVisible && f.storeSplitter) writeSettingsBytes(store, QStringLiteral("foldersSplitterSettings"), f.splitter);
  // An empty optional keeps the stored list, while an optional holding an empty list overwrites
  // it: removing the last favourite is therefore saved.
  if (f.favorites) set(store, "favoriteFoldersList", *f.favorites);
}

// Takes the optional itself, because a missing panel has to clear the key just as an empty filter
// does. Skipping the write, as is done for other absent parts, would let a filter from an earlier
// run come back.
void writePathFilter(QSettings& store, const std::optional<folders_panel_state_t>& f) {
  const QString key = QStringLiteral("FoldersPathFilter");
  if (f && !f->pathFilter.isEmpty()) store.setValue(key, f->pathFilter);
  else store.remove(key);
}

// The switches are written together from one record, so the caller must fill in all of them; a
// field left at its default is stored as false.
void writeFolderTree(QSettings& store, const folder_tree_state_t& t) {
  set(store, "FoldersEnableDrop", t.enableDrop);
  set(store, "FoldersEnableEdit", t.enableEdit);
  set(store, "FoldersEnableExpand", t.enableExpand);
  set(store, "FoldersSystemFiles", t.systemFiles);
  set(store, "FoldersIcons", t.icons);
  set(store, "FoldersCutNames", t.cutNames);
  set(store, "FoldersUseHScrollBar", t.useHScrollBar);
  set(store, "MediaMonitoring", t.mediaMonitoring);
  set(store, "FoldersNaturalSort", t.naturalSort);
  set(store, "FoldersReverseSort", t.reverseSort);
}

// "RenameUseLastUsedSinge" is spelled the same way in readRenameDialogSetup. Changing the spelling
// on one side only would make the stored setting read back as false.
void writeRenameDialog(QSettings& store, const rename_dialog_state_t& r) {
  set(store, "RenameCompleterEnabled", r.completer);
  set(store, "RenameUseLastUsed", r.useLastUsed);
  set(store, "RenameUseLastUsedSinge", r.useLastUsedSingle);
  set(store, "RenameUseLastUsedPattern", r.lastPattern);
  // With completion off the history of an earlier run stays stored.
  if (r.completer) set(store, "RenameHistoryList", r.history);
  set(store, "RenameExtendedEnabled", r.extended);
}

void writePanels(QSettings& store, const program_state_t& s) {
  if (s.xmpPanel) {
    // Worked out once from the check states, so that the two MoveAfter keys below come from the
    // same result.
    const MoveAfterChoice move = moveAfterChoice(s.xmpPanel->moveAfter);
    set(store, "XMPWTitleLines", firstCheckedIndex(s.xmpPanel->titleLines));
    set(store, "XMPWDescr", firstCheckedIndex(s.xmpPanel->descriptionLines));
    set(store, "MoveAfterSet", move.set);
    set(store, "MoveAfterIndex", move.index);
  }
  // Each panel is tested on its own, so one missing panel does not keep the others from being
  // stored.
  if (s.statsPanel) {
    set(store, "AlwaysOEPlusCorr", s.statsPanel->alwaysCorrection);
    set(store, "StatsInColor", s.statsPanel->inColor);
    set(store, "StatsDisplayCount", s.statsPanel->displayCount);
    set(store, "StatsWindowLines", s.statsPanel->lines);
  }
  if (s.lockedHistogramHeight) set(store, "LockedHistogramHeight", *s.lockedHistogramHeight);
  if (s.exifHeader) writeSettingsBytes(store, QStringLiteral("ExifSplitter"), *s.exifHeader);
}


// The record is not optional, so these keys are rewritten on every save. Fields the caller leaves
// alone store their defaults, which for screenSharpening and overlayGrid is -1 and not 0.
void writeViewModes(QSettings& store, const view_modes_state_t& v) {
  set(store, "BenchmarkSettings", v.benchmarkSettings);
  set(store, "ChannelMask", v.channelMask);
  set(store, "FocusPeakMode", v.focusPeakMode);
  set(store, "BoostShadows", v.boostShadows);
  set(store, "BoostHighlights", v.boostHighlights);
  set(store, "LinearMode", v.linearMode);
  set(store, "ScreenSharpening2", v.screenSharpening);
  set(store, "ExposureCorrection", v.exposureCorrection);
  set(store, "OEShow", v.overExposure);
  set(store, "UEShow", v.underExposure);
  set(store, "GridRawRead", v.gridRawRead);
  set(store, "OverlayGrid", v.overlayGrid);
}

}  // namespace

// The id text in "FilesFilter" is derived from the saved filter, not from the active one, so it
// always matches "folderFilterSaved".
void writeFileFilters(QSettings& store, const filterSettings& active, const filterSettings& disabled,
                      const filterSettings& saved) {
  set(store, "folderFilterActive", filterSettingsToStringList(active));
  set(store, "folderFilterDisabled", filterSettingsToStringList(disabled));
  set(store, "folderFilterSaved", filterSettingsToStringList(saved));
  set(store, "FilesFilter", filterSettingsIdsToString(saved));
}

void writeSortPanel(QSettings& store, const sort_panel_state_t& sort) {
  set(store, "FileSortOrder", sort.sortOrder);
  set(store, "SortPanelOptions", sort.options);
  set(store, "SortPanelExpanded", sort.expanded);
}

// A key that was never stored gives an invalid QVariant, which converts to false, an empty text or
// an empty list, so a first run needs no special case. The store must already be open on the right
// group, since the keys are relative to it.
rename_dialog_setup_t readRenameDialogSetup(const QSettings& lastUsed) {
  rename_dialog_setup_t setup;
  setup.history = lastUsed.value(QStringLiteral("RenameHistoryList")).toStringList();
  setup.completer = lastUsed.value(QStringLiteral("RenameCompleterEnabled")).toBool();
  setup.extended = lastUsed.value(QStringLiteral("RenameExtendedEnabled")).toBool();
  setup.useLastUsed = lastUsed.value(QStringLiteral("RenameUseLastUsed")).toBool();
  setup.useLastUsedSingle = lastUsed.value(QStringLiteral("RenameUseLastUsedSinge")).toBool();
  setup.lastPattern = lastUsed.value(QStringLiteral("RenameUseLastUsedPattern")).toString();
  return setup;
}

rename_dialog_state_t renameDialogStateOf(const rename_dialog_setup_t& setup) {
  rename_dialog_state_t r;
  r.completer = setup.completer;
  r.useLastUsed = setup.useLastUsed;
  // A single-file box stored as checked is dropped when its parent box is off: useLastUsed false
  // and useLastUsedSingle true give false here.
  r.useLastUsedSingle = setup.useLastUsed && setup.useLastUsedSingle;
  r.lastPattern = setup.lastPattern;
  // With completion off the history stays empty in the record. That loses nothing, because
  // writeRenameDialog then skips the history key and the stored list remains.
  if (setup.completer) r.history = setup.history;
  r.extended = setup.extended;
  return r;
}

// The two stores have separate roles: `top` takes just the recent lists, and everything else goes
// through `lastUsed`. The caller must pass `lastUsed` with its group open, because the switch to
// "Prefs" near the end closes that group and opens it again.
void writeProgramState(QSettings& lastUsed, QSettings& top, const program_state_t& s) {
  lastUsed.remove(QStringLiteral("TipsWasOpened"));
  set(lastUsed, "AllPanelsHidden", s.allPanelsHidden);
  set(lastUsed, "MainWindowMode", s.gridMode);

  set(top, "recentFileList", s.recentFiles);
  set(top, "recentFolderList", s.recentFolders);
  // Flushes the recent lists before the longer rest of the state is written. `lastUsed` gets no
  // such explicit flush here.
  top.sync();

  set(lastUsed, "MainWindowFullscreen", s.fullScreen);
  set(lastUsed, "MainWindowMaximized", s.maximized);
  writeSettingsBytes(lastUsed, QStringLiteral("dockWidgets"), s.dockLayout);
  writeSettingsRectMap(lastUsed, QStringLiteral("floatingDockWidgets"), s.floatingPanels);
  writeFileFilters(lastUsed, s.activeFilter, s.disabledFilter, s.savedFilter);

  qDebug() << "Saving geometry, current=" << s.currentGeometry << "normal=" << s.normalGeometry;
  set(lastUsed, "MainWinNormalGeometry", s.normalGeometry);
  writeSettingsPlainText(lastUsed, QStringLiteral("dockWidgetsVisibility"), panelVisibilityText(s.panelShown));
  writeSettingsPlainText(lastUsed, QStringLiteral("dockWidgetsOpacity"), panelOpacityText(s.panelOpacity));

  if (s.foldersPanel) writeFoldersPanel(lastUsed, *s.foldersPanel);
  // Called outside the test above, so that a missing folders panel still removes the stored
  // filter.
  writePathFilter(lastUsed, s.foldersPanel);
  if (s.filmstrip) writeThumbnailView(lastUsed, QStringLiteral("Filmstrip"), *s.filmstrip);
  // The grid record always exists and is written unconditionally, unlike the filmstrip's. Its
  // margin follows separately because the shared helper leaves it out.
  writeThumbnailView(lastUsed, QStringLiteral("Grid"), s.grid);
  set(lastUsed, "GridHMargin", s.grid.hMargin);
  if (s.folderTree) writeFolderTree(lastUsed, *s.folderTree);
  set(lastUsed, "WorkingFolder", s.workingFolder);

  if (s.subfolderCompleter) set(lastUsed, "FastCopyCompleterEnabled", *s.subfolderCompleter);
  if (s.renameDialog) writeRenameDialog(lastUsed, *s.renameDialog);
  writePanels(lastUsed, s);
  set(lastUsed, "FilterDateRanges", s.dateRanges);
  if (s.sortPanel) writeSortPanel(lastUsed, *s.sortPanel);
  writeViewModes(lastUsed, s.view);
  // Both the current and the remembered index go into the choice; when it yields no value, the
  // "lastImageIndex" of an earlier run is kept.
  if (const std::optional<int> index = imageIndexToStore(s.currentImageIndex, s.rememberedImageIndex))
    set(lastUsed, "lastImageIndex", *index);
  if (s.lastTip) set(lastUsed, "LastTip", *s.lastTip);
  // Kept beside the other interface state, where the next start reads it.
  set(lastUsed, "multiWindowLock", s.multiWindowLock);

  // The group name is saved because QSettings group calls nest: beginGroup("Prefs") without the
  // endGroup before it would write to "LastUsed/Prefs". The clamp then keeps the value within the
  // limits, so -5 is stored as 0 and 1000000 as 999999.
  const QString group = lastUsed.group();
  lastUsed.endGroup();
  lastUsed.beginGroup(QStringLiteral("Prefs"));
  set(lastUsed, "TipsShowAtStartup", std::clamp(s.tipsShowAtStartup, 0, kPrefLimit));
  lastUsed.endGroup();
  // Puts the store back on the caller's group; without this, later writes through `lastUsed` would
  // land at the top level.
  lastUsed.beginGroup(group);
}
