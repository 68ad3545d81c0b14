/*
 * Carries logging, menu, style, view and metadata-thread preferences to the window through narrow
 * ports. Where old and new preferences are both given, costlier work mostly waits for a
 * difference, while simple values are often sent again on each call. The style and overlay
 * functions may also set marks, which leave reopening the image or refreshing the views to the
 * caller. No state is kept here between calls: what is not in the preferences is asked from the
 * ports.
 */
#include "prefs/base/apply_view_blocks.h"

#include <algorithm>

#include "app/base/action_features.h"
#include "prefs/base/apply_block_reading.h"
#include "prefs/base/apply_log_port.h"
#include "prefs/base/apply_metadata_thread_port.h"
#include "prefs/base/apply_style_port.h"
#include "prefs/base/apply_view_port.h"
#include "vocab/pref_keys.h"

namespace {

using namespace apply_reading;

}  // namespace

void applyDebugLogPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyLogPort& log,
                        KMO_ApplyMenuPort& menus) {
  const qint32 useFile = intOf(now, pref_key::DebugLogUseFile);
  if (useFile != intOf(old, pref_key::DebugLogUseFile)) {
    // Turned off: the file goes. Turned on: it opens again without the lines
    // kept in memory. From one positive value to another: nothing.
    if (useFile <= 0)
      log.closeLogFile(true);
    else if (intOf(old, pref_key::DebugLogUseFile) <= 0)
      log.openLogFile(false);
  }
  if (intChanged(old, now, pref_key::DebugLogFileSyncWrite))
    log.setSyncWrite(intOf(now, pref_key::DebugLogFileSyncWrite) > 0);
  const qint32 mode = intOf(now, pref_key::DebugLog);
  // The log file entry needs both a positive level and a file: level 0 with the file preference on
  // hides it.
  menus.setActionShown(QStringLiteral("DebugLogFile"), mode > 0 && useFile > 0);
  // Sent even when unchanged, after the file was opened or closed above, because a new level
  // empties the lines kept in memory.
  log.setLogMode(mode);
  menus.setActionShown(pref_key::DebugLog, mode > 0);
}

void applyZoomLogicalPixelsPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyMenuPort& menus) {
  if (intChanged(old, now, pref_key::ZoomLogicalPixels)) menus.changeMainScreenRetina();
}

void applyFoldersAutoRefreshPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyMenuPort& menus) {
  // The meaning is reversed on the way: an auto-refresh value of 0 suppresses the refresh
  // requests.
  if (intChanged(old, now, pref_key::FoldersAutoRefresh))
    menus.setFolderRefreshSuppressed(intOf(now, pref_key::FoldersAutoRefresh) <= 0);
}

void applyFileSortDashesPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyMenuPort& menus) {
  if (!intChanged(old, now, pref_key::IgnoreDashesOnFileSort)) return;
  menus.setIgnoreDashes(intOf(now, pref_key::IgnoreDashesOnFileSort));
  // The list is sorted again by the next filter pass, not here.
  menus.requestResort();
}

// Compares nothing, so the count is refreshed on each call.
void applySelectionCountPrefs(KMO_ApplyMenuPort& menus) {
  menus.refreshSelectionCount();
}

// Both values are sent on each call; the range start goes as a number, the expansion as a switch.
void applyShiftClickPrefs(const KMO_Prefs& now, KMO_ApplyMenuPort& menus) {
  menus.setShiftClick(intOf(now, pref_key::ShiftClickRangeStart), intOf(now, pref_key::ShiftClickExpand) > 0);
}

// Hands back the parts of the configuration just replaced. A second call would return those of the
// first call's new configuration, so the caller must keep the first answer.
KMO_PreviousXMPConfig applyXMPConfigPrefs(KMO_ApplyMenuPort& menus) {
  return menus.rebuildXMPConfig();
}

void applyFeatureBitsPrefs(const KMO_Prefs& now, KMO_ApplyMenuPort& menus) {
  // Must be read before the new word overwrites it. The comparison is with the bits in use, not
  // with the old preferences.
  const quint32 before = menus.features();
  const quint32 features = quint32(makeFeaturesFromSettings(now));
  // Set before the menus are rebuilt, since the rebuild hides the entries of features that are not
  // in use.
  menus.setFeatures(features);
  if (features == before) return;
  menus.rebuildMenusAndKeys();
  // The grid works from the checked files, the single view from the current file, so each gets its
  // own refresh.
  if (menus.gridVisible())
    menus.refreshSelectionCount();
  else
    menus.setupFileMenu();
  menus.loadRecentCopyMoveFolders();
}

void applySelectionModePrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyMenuPort& menus) {
  if (intChanged(old, now, pref_key::KMOOwnSelectionMode)) menus.setupSelectionMode();
  // Runs even when the selection mode did not change.
  menus.patchGridOverlayMenus();
}

void applyInterfaceStylePrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyStylePort& style,
                              KMO_PrefsApplyMarks& marks) {
  // One difference in this list leads to a full restyle. The two bar fonts are compared through
  // their own accessors instead of by key.
  const bool styleChanged = anyIntChanged(old, now,
                                          {pref_key::BackgroundTone, pref_key::FilmstripSelectedItemContrast,
                                           pref_key::FilmstripActiveItemBorder, pref_key::InterfaceColor,
                                           pref_key::FilmStripFont, pref_key::GridViewFont}) ||
                            now.bottomBarFont() != old.bottomBarFont() ||
                            now.sideBarFont() != old.sideBarFont() ||
                            anyIntChanged(old, now, {pref_key::SelectedFilesColor, pref_key::MenusFont});
  if (styleChanged) {
    // Applying the interface sets the folder icons too.
    style.runStyleFactory();
    // A restyle also asks for the shown image to be opened again.
    marks.reopenRaw = true;
    style.applyInterface(true);
  } else if (intChanged(old, now, pref_key::UseBuiltinFoldersIcons)) {
    // With the preference at 0 the system icons are used. With it on, an InterfaceColor of 3 gives
    // the white icons and 4 the plain ones.
    KMO_FolderIconSet icons = KMO_FolderIconSet::System;
    if (intOf(now, pref_key::UseBuiltinFoldersIcons) > 0)
      icons = intOf(now, pref_key::InterfaceColor) < 4 ? KMO_FolderIconSet::White : KMO_FolderIconSet::Plain;
    style.setFolderIcons(icons);
  }
  if (intChanged(old, now, pref_key::DialogsFont)) style.applyDialogsFont(intOf(now, pref_key::DialogsFont));
  // BackgroundTone is also one of the style keys above, so the style tables have already been
  // rebuilt when their colours are read here.
  if (intChanged(old, now, pref_key::BackgroundTone)) {
    QString icon, font, listIcon, listFont;
    style.styleIconColours(&icon, &font);
    style.listIconColours(&listIcon, &listFont);
    // Compared with the colours the lists draw with now, so equal colours spare a redraw of the
    // placeholder icons.
    if (icon != listIcon || font != listFont) style.setListIconColours(icon, font);
  }
}

void applyWBDisplayAndViewPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyViewPort& view) {
  if (intChanged(old, now, pref_key::WBShowMode)) {
    const int channels = view.loadedImageChannels();
    // Without a loaded image the width is worked out for 3 channels; an image with 4 channels uses
    // 4.
    view.setWBButtonWidth(intOf(now, pref_key::WBShowMode), channels > 0 ? channels : 3);
  }
  if (intChanged(old, now, pref_key::ManualWBEditMode))
    view.setManualWBPage(intOf(now, pref_key::ManualWBEditMode) >= 1 ? 1 : 0);
  // These two are sent on each call without a comparison.
  view.setZoomAndPanWithinVisibleArea(intOf(now, pref_key::ZoomAndPanWithinVisibleArea) > 0);
  view.setWheelInterval(intOf(now, pref_key::WheelDelta));
}

void applyOverlayOpacityPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyViewPort& view,
                              KMO_PrefsApplyMarks& marks) {
  bool focusPeakingOff = false;
  // Zero bits mean focus peaking is not shown, so there is nothing to update or switch off.
  if (const int bits = view.focusPeakingBits()) {
    // The preference is a mask of allowed kinds: with a mask of 1, shown bits of 2 give 0 and
    // peaking goes off; with a mask of 3 they stay.
    if (intOf(now, pref_key::FPMode) & bits) {
      view.setSceneFocus(KMO_PrefsApplier::floatOf(now, pref_key::FocusPeakOpacity), unsigned(bits));
    } else {
      // The kind shown is no longer allowed: focus peaking goes off.
      view.setFocusPeakingBits(0);
      focusPeakingOff = true;
      // Called after the bits are cleared, so the indicator can follow the new state.
      view.setFPindicator();
    }
  }
  // The scene gets its colours on each call, but the views are marked for a refresh only by the
  // conditions below.
  view.setSceneColours(intOf(now, pref_key::BackgroundTone), intOf(now, pref_key::FP_EdgeColor),
                       intOf(now, pref_key::FP_DetailColor),
                       KMO_PrefsApplier::floatOf(now, pref_key::OeUeOpacity));
  if (focusPeakingOff || floatChanged(old, now, pref_key::OeUeOpacity) ||
      intChanged(old, now, pref_key::FP_DetailColor) || intChanged(old, now, pref_key::FP_EdgeColor))
    marks.refreshViews = true;
}

void applyFocusPeakButtonColorsPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyViewPort& view) {
  // The buttons are restyled only for the two focus-peaking colours; the opacity has no part in
  // it.
  if (intChanged(old, now, pref_key::FP_DetailColor) || intChanged(old, now, pref_key::FP_EdgeColor))
    view.setProcButtonsStyle();
}

void applyScrollBarsAndGridPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyViewPort& view) {
  if (intChanged(old, now, pref_key::UseScrollbarsInSingleView2)) {
    // Qt's policies: 1 always off, 0 as needed.
    view.setScrollbarsPolicy(intOf(now, pref_key::UseScrollbarsInSingleView2) <= 0 ? 1 : 0,
                             intOf(now, pref_key::ScrollBarsWidth));
  }
  // Outside grid mode the panel settings wait for the next switch to the grid.
  if (view.gridVisible()) {
    // Acts only when hiding is switched off, for example from 1 to 0; switching it on shows
    // nothing here.
    if (intChanged(old, now, pref_key::GridHideFilmstripPanel) &&
        intOf(now, pref_key::GridHideFilmstripPanel) <= 0)
      view.showFilmstripForGrid();
    // Unlike the filmstrip, the floating panels are handled in both directions.
    if (intChanged(old, now, pref_key::GridHideFloatingPanels))
      view.hideFloatingPanelsForGrid(intOf(now, pref_key::GridHideFloatingPanels) > 0);
    // The grid is set up again even if neither panel preference changed, and only after the panels
    // are in place.
    view.switchGrid(true, false);
  }
  // Applies in and outside the grid, but is skipped when no file is current.
  const QString current = view.currentFile();
  if (!current.isEmpty()) view.markActiveFile(current);
}

void applyMetadataThreadsPrefs(const KMO_Prefs& old, const KMO_Prefs& now,
                               KMO_ApplyMetadataThreadPort& threads) {
  // Used only when there is no folder; with one, the worker settings are applied whether or not
  // these keys changed.
  const bool threadsChanged =
      anyIntChanged(old, now,
                    {pref_key::ThumbnailPrefetchThreads2, pref_key::MetadataFetchNetworkLimit,
                     pref_key::MetadataFetchNetworkValue, pref_key::MetadataFrefetchRemovableLimit,
                     pref_key::MetadataFetchRemovableValue});
  const QString folder = threads.metadataFolder();
  if (!folder.isEmpty()) {
    // Always: per-volume settings edited in the dialog take effect too.
    threads.setMDFetcherThreads(folder);
  } else if (threadsChanged) {
    // The count is limited to twice the ideal thread count, then raised to at least 1: with an
    // ideal count of 4, a setting of 16 starts 8 workers and a setting of 0 starts 1.
    const int count =
        std::min(intOf(now, pref_key::ThumbnailPrefetchThreads2), 2 * threads.idealThreadCount());
    threads.startMetadataWorkers(std::max(count, 1));
  }
}
