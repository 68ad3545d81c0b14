// The interface state record written to the settings store.
#include "window/program_state.h"

#include <QCheckBox>
#include <QSettings>
#include <QTemporaryDir>
#include <utility>
#include <gtest/gtest.h>

#include "app/base/interface_state.h"
#include "fileops/kmo_rename_dialog.h"
#include "widgets/settings_bytes.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Two stores work on one INI file: `lastUsed` stays inside the group "LastUsed" and `top` at the
// root. A key set through `lastUsed` as "LastTip" is therefore read back elsewhere as
// "LastUsed/LastTip". The path is built from the temporary folder and both stores from the path,
// so the members must keep their order.
class ProgramStateTest : public ::testing::Test {
 protected:
  void SetUp() override { lastUsed.beginGroup(QStringLiteral("LastUsed")); }

  // Writes `state`, then answers a fresh store on the same file.
  std::unique_ptr<QSettings> write(const program_state_t& state) {
    // Both stores are synced so that their changes are in the file before another one opens it.
    // The answer is at the root, so the tests give the group name in their keys.
    writeProgramState(lastUsed, top, state);
    lastUsed.sync();
    top.sync();
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
  }

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("state.ini"));
  QSettings lastUsed{path, QSettings::IniFormat};
  QSettings top{path, QSettings::IniFormat};
};

// A record with every optional part present. Values that could be mixed up differ from each other
// where possible, so that a field written under a neighbour's key shows up as a wrong value.
program_state_t fullState() {
  program_state_t s;
  s.allPanelsHidden = true;
  s.gridMode = true;
  s.recentFiles = QStringList{QStringLiteral("/p/a.cr2")};
  s.recentFolders = QStringList{QStringLiteral("/p")};
  s.maximized = true;
  // The length is given because of the zero byte in the middle: 4 + 1 + 6 = 11. Without it the
  // array would end after "dock", and the test could not tell whether the whole layout survives as
  // Base64 text.
  s.dockLayout = QByteArray("dock\0layout", 11);
  s.floatingPanels.insert(QStringLiteral("Window_EXIF"), QRect(5, 6, 300, 400));
  s.savedFilter.addCode(513);
  s.normalGeometry = QRect(10, 20, 1000, 700);
  // Seven panels give eight stored fields, since a leading one comes first. Panel 4 is therefore
  // the sixth field in "1;0;0;0;0;1;0;0". Opacities are stored in thousandths with the same shift:
  // 0.85 for panel 1 becomes 850 in the third field.
  s.panelShown = QVector<std::optional<bool>>(7, false);
  s.panelShown[4] = true;
  s.panelOpacity = QVector<std::optional<float>>(7, 1.0f);
  s.panelOpacity[1] = 0.85f;
  s.foldersPanel = folders_panel_state_t{true, true, QByteArray("split"), QStringList{QStringLiteral("/fav")},
                                         QStringLiteral("/p")};
  // These records are filled by position, so reordering the fields of the type changes what is
  // tested without a compile error. Filmstrip and grid differ in every field, which would reveal a
  // value written for the wrong view.
  s.filmstrip = thumbnail_view_state_t{120, true, 2, 1, 7u, true, 2, 1, true, 0};
  s.grid = thumbnail_view_state_t{300, false, 1, 2, 5u, false, 3, 0, false, 40};
  // On and off alternate, so two neighbouring switches that were swapped would both fail their
  // check.
  s.folderTree = folder_tree_state_t{true, false, true, false, true, false, true, false, true, false};
  s.workingFolder = QStringLiteral("/p");
  s.subfolderCompleter = true;
  s.renameDialog = rename_dialog_state_t{true, true, true, QStringLiteral("{name}"), {QStringLiteral("x")}, true};
  // The flags of a group are stored as a number: the first group, with its third flag set, is
  // expected as XMPWTitleLines 2, and the second, with none set, as XMPWDescr 0. The last group
  // yields both MoveAfterSet true and MoveAfterIndex 1.
  s.xmpPanel = xmp_panel_state_t{{false, false, true, false}, {false, false, false, false}, {true, false, true, false}};
  s.statsPanel = stats_panel_state_t{true, false, true, 5};
  s.lockedHistogramHeight = 180;
  s.exifHeader = QByteArray("header");
  s.dateRanges = QStringLiteral("ranges");
  s.sortPanel = sort_panel_state_t{0x102u, 3u, {QStringLiteral("Ratings")}};
  s.view = view_modes_state_t{0x2000Au, 2, 3u, true, false, true, 1, true, false, true, true, 4};
  s.currentImageIndex = 1;
  s.lastTip = 6;
  // Above the largest count that is stored, so the table expects 999999 here and not the value
  // itself.
  s.tipsShowAtStartup = 5000000;
  s.multiWindowLock = 6u;
  return s;
}

}  // namespace

// Compares the whole stored record with a table of literal keys. The spellings, odd ones included,
// are what earlier stores contain, so renaming a key in the writer fails here.
TEST_F(ProgramStateTest, EveryKeyOfAFullRecordIsWritten) {
  const auto store = write(fullState());
  const struct {
    const char* key;
    QVariant expected;
  } keys[] = {
      {"LastUsed/AllPanelsHidden", true},
      {"LastUsed/MainWindowMode", true},
      {"LastUsed/MainWindowFullscreen", false},
      {"LastUsed/MainWindowMaximized", true},
      {"LastUsed/oxs_dockWidgets", QString::fromLatin1(QByteArray("dock\0layout", 11).toBase64())},
      {"LastUsed/folderFilterSaved", QStringList{"1", "513", "", "0"}},
      {"LastUsed/MainWinNormalGeometry", QRect(10, 20, 1000, 700)},
      {"LastUsed/oxs_dockWidgetsVisibility", "1;0;0;0;0;1;0;0"},
      {"LastUsed/oxs_dockWidgetsOpacity", "1000;1000;850;1000;1000;1000;1000;1000"},
      {"LastUsed/favoriteFoldersVisible", true},
      {"LastUsed/oxs_foldersSplitterSettings", QString::fromLatin1(QByteArray("split").toBase64())},
      {"LastUsed/favoriteFoldersList", QStringList{"/fav"}},
      {"LastUsed/FoldersPathFilter", "/p"},
      {"LastUsed/FilmstripThumbnailWidth", 120},
      {"LastUsed/FilmstripTooltipMode", 7u},
      {"LastUsed/FilmstripShowLocked", true},
      {"LastUsed/FilmstripThumbnailSquare", true},
      {"LastUsed/FilmstripFilenames", 2},
      {"LastUsed/FilmstripRating", 1},
      {"LastUsed/FilmstripShowIcons", true},
      {"LastUsed/FilmstripExifFields", 2},
      {"LastUsed/FilmstripExifDisplay", 1},
      {"LastUsed/GridThumbnailSquare", false},
      {"LastUsed/GridFilenames", 1},
      {"LastUsed/GridRating", 2},
      {"LastUsed/GridTooltipMode", 5u},
      {"LastUsed/GridShowIcons", false},
      {"LastUsed/GridExifDisplay", 0},
      {"LastUsed/GridShowLocked", false},
      {"LastUsed/GridThumbnailWidth", 300},
      {"LastUsed/GridExifFields", 3},
      {"LastUsed/GridHMargin", 40},
      {"LastUsed/FoldersEnableDrop", true},
      {"LastUsed/FoldersEnableEdit", false},
      {"LastUsed/FoldersUseHScrollBar", true},
      {"LastUsed/FoldersNaturalSort", true},
      {"LastUsed/FoldersEnableExpand", true},
      {"LastUsed/FoldersSystemFiles", false},
      {"LastUsed/FoldersIcons", true},
      {"LastUsed/FoldersCutNames", false},
      {"LastUsed/MediaMonitoring", false},
      {"LastUsed/FoldersReverseSort", false},
      {"LastUsed/RenameCompleterEnabled", true},
      {"LastUsed/RenameUseLastUsed", true},
      {"LastUsed/RenameExtendedEnabled", true},
      {"LastUsed/AlwaysOEPlusCorr", true},
      {"LastUsed/StatsInColor", false},
      {"LastUsed/StatsDisplayCount", true},
      {"LastUsed/SortPanelOptions", 3u},
      {"LastUsed/BoostShadows", true},
      {"LastUsed/BoostHighlights", false},
      {"LastUsed/ExposureCorrection", true},
      {"LastUsed/OEShow", false},
      {"LastUsed/UEShow", true},
      {"LastUsed/WorkingFolder", "/p"},
      {"LastUsed/FastCopyCompleterEnabled", true},
      {"LastUsed/RenameUseLastUsedSinge", true},
      {"LastUsed/RenameUseLastUsedPattern", "{name}"},
      {"LastUsed/RenameHistoryList", QStringList{"x"}},
      {"LastUsed/XMPWTitleLines", 2},
      {"LastUsed/XMPWDescr", 0},
      {"LastUsed/MoveAfterSet", true},
      {"LastUsed/MoveAfterIndex", 1},
      {"LastUsed/StatsWindowLines", 5},
      {"LastUsed/LockedHistogramHeight", 180},
      {"LastUsed/oxs_ExifSplitter", QString::fromLatin1(QByteArray("header").toBase64())},
      {"LastUsed/FilesFilter", "513"},
      {"LastUsed/FilterDateRanges", "ranges"},
      {"LastUsed/FileSortOrder", 0x102u},
      {"LastUsed/SortPanelExpanded", QStringList{"Ratings"}},
      {"LastUsed/BenchmarkSettings", 0x2000Au},
      {"LastUsed/ChannelMask", 2},
      {"LastUsed/FocusPeakMode", 3u},
      {"LastUsed/LinearMode", true},
      {"LastUsed/ScreenSharpening2", 1},
      {"LastUsed/GridRawRead", true},
      {"LastUsed/OverlayGrid", 4},
      {"LastUsed/lastImageIndex", 1},
      {"LastUsed/LastTip", 6},
      {"LastUsed/multiWindowLock", 6u},
      {"Prefs/TipsShowAtStartup", 999999},
      {"recentFileList", QStringList{"/p/a.cr2"}},
      {"recentFolderList", QStringList{"/p"}},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    const QVariant stored = store->value(QString::fromLatin1(k.key));
    // An INI store may give back text where a number or a switch went in, so plain values are
    // compared as text, 120 as "120" and true as "true". A rectangle or a list of several entries
    // turns into an empty text, which would make different values look equal; these two types are
    // compared in their own form.
    if (k.expected.type() == QVariant::StringList) EXPECT_EQ(stored.toStringList(), k.expected.toStringList());
    else if (k.expected.type() == QVariant::Rect) EXPECT_EQ(stored.toRect(), k.expected.toRect());
    else EXPECT_EQ(stored.toString(), k.expected.toString());
  }
  // The floating panels are one map from panel name to rectangle under a single key, which the
  // table's comparisons don't cover.
  const QVariantMap floating = store->value(QStringLiteral("LastUsed/floatingDockWidgets")).toMap();
  EXPECT_EQ(floating.value(QStringLiteral("Window_EXIF")).toRect(), QRect(5, 6, 300, 400));
}

// Joins the writer and the reader of the view lock: the mask 6 is written by one function and must
// come back from the other through the same group, with the preference at 2.
TEST_F(ProgramStateTest, TheStoredViewLockIsTheOneTheNextStartReads) {
  write(fullState());
  KMO_Prefs prefs;
  prefs.setInt(pref_key::MultiWindowZoomLockStateInitial, 2);
  EXPECT_EQ(lockedViewMask(prefs, lastUsed), 6u);
}

// An absent optional part must leave its keys alone, so that closing a window which never made a
// panel doesn't wipe what an earlier run stored for it.
TEST_F(ProgramStateTest, MissingPartsLeaveTheirStoredKeys) {
  const char* kept[] = {"FilmstripThumbnailWidth", "FoldersEnableDrop", "FastCopyCompleterEnabled",
                        "RenameCompleterEnabled", "XMPWTitleLines", "StatsWindowLines", "LockedHistogramHeight",
                        "oxs_ExifSplitter", "FileSortOrder", "lastImageIndex", "LastTip", "favoriteFoldersList"};
  // 77 is only a marker, also under keys that otherwise hold text or a list. Finding it afterwards
  // shows that the key was neither written nor removed.
  for (const char* key : kept) lastUsed.setValue(QString::fromLatin1(key), 77);
  // These three are the opposite case: they are stored beforehand so that their absence afterwards
  // proves a removal.
  lastUsed.setValue(QStringLiteral("FoldersPathFilter"), QStringLiteral("/old"));
  lastUsed.setValue(QStringLiteral("TipsWasOpened"), 1);
  lastUsed.setValue(QStringLiteral("dockWidgets"), QByteArray("older raw form"));
  const auto store = write(program_state_t{});
  for (const char* key : kept) EXPECT_EQ(store->value(QStringLiteral("LastUsed/") + key).toInt(), 77) << key;
  // A missing folder tree counts as an empty path filter.
  for (const char* key : {"FoldersPathFilter", "TipsWasOpened", "dockWidgets"})
    EXPECT_FALSE(store->contains(QStringLiteral("LastUsed/") + key)) << key;
  // The grid's values are not optional, so its keys appear even for an empty record. The
  // visibility text likewise keeps its leading field and is just "1" without panels.
  EXPECT_TRUE(store->contains(QStringLiteral("LastUsed/GridThumbnailWidth")));
  EXPECT_EQ(store->value(QStringLiteral("LastUsed/oxs_dockWidgetsVisibility")).toString(), QStringLiteral("1"));
}

TEST_F(ProgramStateTest, RenameHistoryStaysWhileCompletionIsOff) {
  lastUsed.setValue(QStringLiteral("RenameHistoryList"), QStringList{QStringLiteral("earlier")});
  program_state_t s;
  // Completion is off but the record does carry a history. "now" must not replace "earlier", so
  // the switch decides here and not whether there is something to store.
  s.renameDialog = rename_dialog_state_t{false, true, false, QString(), {QStringLiteral("now")}, false};
  // The splitter bytes are given although the favourites are hidden, so a missing key can't be
  // explained by missing data.
  s.foldersPanel = folders_panel_state_t{false, true, QByteArray("split"), std::nullopt, QString()};
  const auto store = write(s);
  EXPECT_EQ(store->value(QStringLiteral("LastUsed/RenameHistoryList")).toStringList(),
            QStringList{QStringLiteral("earlier")});
  // Favourites hidden: their splitter is not stored.
  EXPECT_FALSE(store->contains(QStringLiteral("LastUsed/oxs_foldersSplitterSettings")));
}

// The rename dialog is made on first use: until then the closing saves the
// state read from the store, which must be what a dialog set up from the
// same keys would hold.
TEST_F(ProgramStateTest, AnUnmadeRenameDialogSavesWhatAMadeOneWould) {
  // "x" appears twice on purpose: however repeated entries are treated, the state without a dialog
  // and the dialog itself must treat them alike.
  const QStringList history{QStringLiteral("{name}_1"), QStringLiteral("x"), QStringLiteral("x")};
  const struct {
    const char* name;
    // An invalid QVariant stands for a key that is not in the store at all, which differs from one
    // stored as false or as empty text.
    QVariant completer, useLast, single, pattern, history, extended;
  } cases[] = {
      {"nothing stored", {}, {}, {}, {}, {}, {}},
      {"all on", true, true, true, QStringLiteral("{date}"), history, true},
      {"history kept out with completion off", false, true, false, QStringLiteral("p"), history, false},
      {"single file box without its use-last box", true, false, true, QString(), QStringList(), true},
  };
  for (const auto& c : cases) {
    // Removing the empty key clears the whole current group, so no case sees the keys of the one
    // before it.
    lastUsed.remove(QString());
    const std::pair<const char*, QVariant> keys[] = {
        {"RenameCompleterEnabled", c.completer},  {"RenameUseLastUsed", c.useLast},
        {"RenameUseLastUsedSinge", c.single},     {"RenameUseLastUsedPattern", c.pattern},
        {"RenameHistoryList", c.history},         {"RenameExtendedEnabled", c.extended}};
    for (const auto& [key, value] : keys)
      if (value.isValid()) lastUsed.setValue(QString::fromLatin1(key), value);
    // Both sides start from this one setup, so a difference below comes from the dialog or from
    // `renameDialogStateOf`, not from reading the store.
    const rename_dialog_setup_t setup = readRenameDialogSetup(lastUsed);

    KMO_RenameDialog dialog(nullptr);
    // Three switches follow each other here, in another order than in the stored record. A swap
    // would compile, and only cases where the switches differ would show it.
    dialog.setupParams(setup.history, setup.completer, setup.extended, setup.useLastUsed, setup.useLastUsedSingle,
                       setup.lastPattern);
    const rename_dialog_state_t unmade = renameDialogStateOf(setup);
    EXPECT_EQ(unmade.completer, dialog.historyCheck->isChecked()) << c.name;
    EXPECT_EQ(unmade.useLastUsed, dialog.useLastCheck->isChecked()) << c.name;
    // The single-file switch counts only together with the use-last one. In the last case it is
    // stored as on while use-last is off, so both sides must answer false.
    EXPECT_EQ(unmade.useLastUsedSingle, dialog.useLastCheck->isChecked() && dialog.useLastSingleCheck->isChecked())
        << c.name;
    EXPECT_EQ(unmade.lastPattern, dialog.lastUsedPattern) << c.name;
    EXPECT_EQ(unmade.history, dialog.history()) << c.name;
    EXPECT_EQ(unmade.extended, dialog.extendedCheck->isChecked()) << c.name;
  }
}

// A window that never read its settings sets the rename dialog up with every
// box off and nothing remembered, and would store exactly that.
TEST_F(ProgramStateTest, AnUnreadRenameSetupIsAllOff) {
  // Built directly and not by `readRenameDialogSetup`, so the type's own start values are tested
  // and not the defaults for missing keys.
  const rename_dialog_setup_t setup;
  KMO_RenameDialog dialog(nullptr);
  dialog.setupParams(setup.history, setup.completer, setup.extended, setup.useLastUsed, setup.useLastUsedSingle,
                     setup.lastPattern);
  EXPECT_FALSE(dialog.historyCheck->isChecked());
  EXPECT_FALSE(dialog.extendedCheck->isChecked());
  EXPECT_FALSE(dialog.useLastCheck->isChecked());
  EXPECT_FALSE(dialog.useLastSingleCheck->isChecked());
  const rename_dialog_state_t r = renameDialogStateOf(setup);
  EXPECT_FALSE(r.completer);
  EXPECT_FALSE(r.extended);
  EXPECT_FALSE(r.useLastUsed);
  EXPECT_FALSE(r.useLastUsedSingle);
  EXPECT_TRUE(r.lastPattern.isEmpty());
  EXPECT_TRUE(r.history.isEmpty());
}

// A state record whose panel and dialog sub-records exist but were never
// filled in writes its plain start values: every switch off, every count
// zero, the screen sharpening and the overlay grid unset (-1), and no view
// lock.
TEST_F(ProgramStateTest, AnUnfilledRecordWritesItsStartValues) {
  // The parts are present here but hold only their start values, so unlike absent parts they do
  // write their keys. A field without an initial value could put a random number in the store.
  program_state_t s;
  s.foldersPanel = folders_panel_state_t{};
  s.filmstrip = thumbnail_view_state_t{};
  s.folderTree = folder_tree_state_t{};
  s.renameDialog = rename_dialog_state_t{};
  s.statsPanel = stats_panel_state_t{};
  s.sortPanel = sort_panel_state_t{};
  const auto store = write(s);
  const struct {
    const char* key;
    QVariant expected;
  } keys[] = {
      {"AllPanelsHidden", false}, {"MainWindowMode", false}, {"MainWindowFullscreen", false}, {"MainWindowMaximized", false},
      {"favoriteFoldersVisible", false},
      {"FilmstripThumbnailWidth", 0}, {"FilmstripThumbnailSquare", false}, {"FilmstripFilenames", 0},
      {"FilmstripRating", 0}, {"FilmstripTooltipMode", 0}, {"FilmstripShowIcons", false},
      {"FilmstripExifFields", 0}, {"FilmstripExifDisplay", 0}, {"FilmstripShowLocked", false},
      {"GridThumbnailWidth", 0}, {"GridThumbnailSquare", false}, {"GridFilenames", 0}, {"GridRating", 0},
      {"GridTooltipMode", 0}, {"GridShowIcons", false}, {"GridExifFields", 0}, {"GridExifDisplay", 0},
      {"GridShowLocked", false}, {"GridHMargin", 0},
      {"FoldersEnableDrop", false}, {"FoldersEnableEdit", false}, {"FoldersEnableExpand", false}, {"FoldersSystemFiles", false},
      {"FoldersIcons", false}, {"FoldersCutNames", false}, {"FoldersUseHScrollBar", false}, {"MediaMonitoring", false},
      {"FoldersNaturalSort", false}, {"FoldersReverseSort", false},
      {"RenameCompleterEnabled", false}, {"RenameUseLastUsed", false}, {"RenameUseLastUsedSinge", false},
      {"RenameExtendedEnabled", false},
      {"AlwaysOEPlusCorr", false}, {"StatsInColor", false}, {"StatsDisplayCount", false}, {"StatsWindowLines", 0},
      {"FileSortOrder", 0}, {"SortPanelOptions", 0},
      {"BenchmarkSettings", 0}, {"ChannelMask", 0}, {"FocusPeakMode", 0}, {"BoostShadows", false},
      {"BoostHighlights", false}, {"LinearMode", false}, {"ScreenSharpening2", -1}, {"ExposureCorrection", false},
      {"OEShow", false}, {"UEShow", false}, {"GridRawRead", false}, {"OverlayGrid", -1},
      {"multiWindowLock", 0},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    const QString key = QStringLiteral("LastUsed/") + QLatin1String(k.key);
    // Presence is checked apart from the value, since a missing key would merely read as empty
    // text. The assertion ends the test at the first missing key, and the trace names it.
    ASSERT_TRUE(store->contains(key));
    EXPECT_EQ(store->value(key).toString(), k.expected.toString());
  }
  // Texts stay empty; the rename history of an earlier run stays stored.
  for (const char* key : {"RenameUseLastUsedPattern", "WorkingFolder", "FilterDateRanges"})
    EXPECT_TRUE(store->value(QStringLiteral("LastUsed/") + key).toString().isEmpty()) << key;
  // Completion is off in an unfilled rename record, so the history is not written, not even as an
  // empty list. Without a current image there is no index to store either.
  EXPECT_FALSE(store->contains(QStringLiteral("LastUsed/RenameHistoryList")));
  EXPECT_FALSE(store->contains(QStringLiteral("LastUsed/lastImageIndex")));
  EXPECT_EQ(store->value(QStringLiteral("Prefs/TipsShowAtStartup")).toInt(), 0);
}

// The start-up tips' count is stored within the preferences' range.
TEST_F(ProgramStateTest, TheTipsCountIsStoredWithinThePreferenceRange) {
  // Covers both ends and their neighbours: -1 is raised to 0, 999999 is the last count stored as
  // it is, and 1000000 is lowered to it.
  const struct {
    int count, stored;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {999998, 999998}, {999999, 999999}, {1000000, 999999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    program_state_t s;
    s.tipsShowAtStartup = c.count;
    // All cases write to the same file, each replacing the count before it. The store returned by
    // `write` lives until the end of this statement, long enough to read from.
    EXPECT_EQ(write(s)->value(QStringLiteral("Prefs/TipsShowAtStartup")).toInt(), c.stored);
  }
}
