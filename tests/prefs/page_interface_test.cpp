// The Interface, Panels, Zoom, Grid view, Selection and Multi-window mode
// pages: their keys through the settings file, the values their controls
// bound, Restore Defaults, and the rules that keep the pages consistent.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include "prefs/kmo_pref_binding.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_interface.h"
#include "prefs/pages/page_zoom_grid_selection.h"
#include "prefs/base/style_factory.h"
#include "tests/support/menu_dump.h"
#include "tests/prefs/page_roundtrip_kit.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Tells whether a control sits anywhere below one of the pages with section numbers 8 to 13,
// however deeply it is nested in group boxes. A page itself does not count as its own control. The
// numbers are positions in the dialog's page list, so a page inserted or moved before section 13
// means changing both bounds.
bool onInterfacePages(const KMO_Prefs_Dialog& dialog, const QWidget* control) {
  for (int section = 8; section <= 13; ++section)
    if (dialog.pages.at(section)->isAncestorOf(control)) return true;
  return false;
}

// Collects the keys from the dialog's whole binding table, in table order, by where each row's
// control lives. Duplicates are kept on purpose: a key bound to two controls appears twice, and
// the round-trip test relies on that to notice it.
QStringList boundKeys(const KMO_Prefs_Dialog& dialog) {
  QStringList keys;
  // Rows without a control belong to no page and are left out.
  for (const KMO_PrefBinding& row : dialog.bindingTable().rows())
    if (row.control && onInterfacePages(dialog, row.control)) keys << row.key;
  return keys;
}

// A value other than the default for every key of the pages, each one its
// control can show.
const std::pair<const char*, qint32> pageValues[] = {
    {"BottomBarFont", 2},
    {"BackgroundTone", 210},
    {"FilmstripSelectedItemContrast", 17},
    {"SelectedFilesColor", 7},
    {"FilmstripActiveItemBorder", 5},
    {"RaiseWindowOnDrop", 2},
    {"DialogsFont", 6},
    {"MenusFont", 5},
    {"WheelDelta", 350},
    {"InterfaceScaleEnable", 1},
    {"InterfaceScaleMode", 1},
    {"InterfaceScaleValue", 250},
    {"CombineNextPrevKeypresses", 1},
    {"UseScrollbarsInSingleView2", 0},
    {"RestoreViewSettings", 1},
    {"UseBuiltinFoldersIcons", 1},
    {"OpenFoldersIfNoFilePassed", 0},
    {"DisableSplashScreen", 1},
    {"SideBarFont", 4},
    {"InterfaceColor", 6},
    {"HideStatusBarWithWindows", 1},
    {"NoTransparencyOutsideWindows", 0},
    {"DimPanelsOnSwitchingFiles", 0},
    {"RestoreHiddenPanelsState", 1},
    {"DoNotHideOutsideWindows", 2},
    {"FilmStripFont", 5},
    {"FilmstripCenterEdgeItems", 2},
    {"ImageZoomNextFile", 3},
    {"ZoomAndDragValue", 5},
    {"ZoomAndDragCustom", 455},
    {"ZoomAndPanValue", 0},
    {"ZoomAndPanCustom", 1000},
    {"ToggleZoomValue", 4},
    {"ToggleZoomCustom", 10},
    {"ZoomStep", 0},
    {"ManualZoomMin", 25},
    {"ManualZoomMax", 9050},
    {"ManualZoomMinAuto", 1},
    {"ZoomAndPanWithinVisibleArea", 1},
    {"ZoomAroundMouseCursor", 0},
    {"ZoomAnchorIfMouseInWindow", 0},
    {"ZoomFitAbove100Pct", 1},
    {"ZoomLogicalPixels", 0},
    {"StartInGridMode", 0},
    {"RememberGridMode", 1},
    {"GridFolderBrowse", 0},
    {"GridHideFloatingPanels", 1},
    {"GridScrollOnResize", 1},
    {"GridCleanImageOnSwitch", 1},
    {"ThumbnailDragEnabled", 0},
    {"ReturnToGridViaDoubleClick", 1},
    {"GridHideFilmstripPanel", 2},
    {"GridRawHandling", 1},
    {"GridViewFont", 4},
    {"KMOOwnSelectionMode", 0},
    {"SingleFileBatchMode", 2},
    {"ShiftClickRangeStart", 3},
    {"ShiftClickExpand", 1},
    {"SingleFileKeysAsBatch", 0},
    {"SelectionLoadRelativePaths", 1},
    {"SelectionSaveAssociatedFiles", 1},
    {"SelectAndMoveChangeLastFile", 1},
    {"MultiWindowZoomNearestWindow", 0},
    {"ZoomMultiwindowEqualize", 1},
    {"MultiWindowZoomLockStateInitial", 2},
    {"MultiWindowOnOpenFile", 1},
    {"MultiWindowRefreshMode", 2},
    {"MultiWindowOrder", 1},
    {"MultiWindowOnSleep", 1},
    {"MultiWindowOnFolderChange", 0},
    {"MultiWindowOnGridMode", 0},
    {"MultiWindowClearOnClose", 0},
};

// Checks the table above against the dialog in both directions before using it: a control added to
// these pages without an entry in pageValues fails here, and so does an entry that no control
// binds.
TEST(InterfacePages, EveryKeyRoundTripsThroughTheSettingsFile) {
  KMO_Prefs_Dialog dialog(nullptr);
  QSet<QString> listed;
  for (const auto& [key, value] : pageValues) listed << key;
  const QStringList bound = boundKeys(dialog);
  // Compared as sets, because the table's order need not follow the binding table's. Sets also
  // drop repeated keys, so the count below has to use the list.
  EXPECT_EQ(QSet<QString>(bound.begin(), bound.end()), listed);
  EXPECT_EQ(bound.size(), listed.size());  // one control per key

  // Every value differs from its default, so a control that stores nothing
  // shows.
  const KMO_Prefs defaults;
  // An assertion rather than an expectation: with a value equal to its default the round trip
  // would prove nothing for that key, so the test stops here.
  for (const auto& [key, value] : pageValues) ASSERT_NE(defaults.ints.value(key), value) << key;
  // The float and text lists are empty because the keys of these pages are all whole-number
  // settings, as the comparison with pageValues has just required.
  kmo::test::expectPageRoundTrip(dialog, pageValues, kmo::test::PageFloats{}, kmo::test::PageStrings{});
}

// Sends one unsuitable number at a time from the settings into its control and back, and checks
// what the control made of it. A grey of 300, for example, is held at the slider's end and comes
// back as 255.
TEST(InterfacePages, StoredValuesAreBoundByTheirControls) {
  struct row_t {
    const char* key;
    qint32 stored;
    qint32 saved;
  };
  // Each row is a key, the number loaded and the number expected back. The two manual zoom limits
  // meet at 50: a minimum of 70 comes down to 50 and a maximum of 20 goes up to 50, so the stored
  // range cannot be inverted. A check box knows only on and off, so 2 comes back as 1.
  const row_t rows[] = {
      {"BackgroundTone", 300, 255},
      {"FilmstripSelectedItemContrast", 0, 1},
      {"InterfaceScaleValue", 50, 100},
      {"InterfaceScaleEnable", 2, 1},
      {"ZoomAndDragCustom", 5, 10},
      {"ManualZoomMin", 70, 50},
      {"ManualZoomMax", 20, 50},
      {"WheelDelta", -5, 0},
      // No item at the index: nothing is selected and -1 is stored.
      {"ZoomAndDragValue", 9, -1},
      {"ShiftClickRangeStart", 7, -1},
      {"InterfaceColor", 7, -1},
  };
  KMO_Prefs_Dialog dialog(nullptr);
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.key);
    // Starting from fresh defaults keeps the previous row's number out of this one, so exactly one
    // key is unusual at a time.
    dialog.prefs = KMO_Prefs();
    dialog.prefs.ints[pref_key_t(r.key)] = r.stored;
    dialog.initControls();
    // Without this step the check below would read back the number put in above, not the one the
    // control holds.
    dialog.controls2data();
    EXPECT_EQ(dialog.prefs.ints.value(r.key), r.saved);
  }
  // The swatch follows the bounded grey, not the stored one.
  dialog.prefs = KMO_Prefs();
  dialog.prefs.ints[pref_key::BackgroundTone] = 300;
  dialog.initControls();
  // The whole style text is compared, spacing included, so any rewording of the swatch's style has
  // to be repeated here. A grey of 255 gives ff for each colour part.
  EXPECT_EQ(dialog.page<KMO_PrefsPageInterface>()->backgroundSwatch->styleSheet(),
            "QLabel { background-color : #ffffff; color : #ffffff; min-height: 2em; min-width: 2em; "
            "border: 1px solid #ffffff;  }");
}

// Loads a value other than the default into every control, presses the real button and checks the
// controls, the preview signal, the dependent states and finally what would be stored. The folder
// icons setting is the one exception that must survive.
TEST(InterfacePages, RestoreDefaultsGivesTheBuiltInValuesAndKeepsTheFolderIcons) {
  KMO_Prefs_Dialog dialog(nullptr);
  for (const auto& [key, value] : pageValues) dialog.prefs.ints[pref_key_t(key)] = value;
  dialog.initControls();
  // The spy is made after the controls are loaded, so it counts only what the button causes.
  QSignalSpy spy(&dialog, &KMO_Prefs_Dialog::interfaceChanged);
  // A click runs its handlers before it returns, so the results can be checked straight away
  // without an event loop.
  dialog.buttonBox->button(QDialogButtonBox::RestoreDefaults)->click();

  EXPECT_EQ(dialog.page<KMO_PrefsPageInterface>()->comboInterfaceColor->currentIndex(), 2);
  EXPECT_EQ(dialog.page<KMO_PrefsPageInterface>()->comboSideBarFont->currentIndex(), 2);
  EXPECT_EQ(dialog.page<KMO_PrefsPageInterface>()->sliderBackgroundTone->value(), 64);
  EXPECT_TRUE(dialog.page<KMO_PrefsPageInterface>()->backgroundSwatch->styleSheet().contains("#404040"));
  // The box was loaded as checked, which is not its default, so a checked box here shows that the
  // button left it alone.
  EXPECT_TRUE(dialog.page<KMO_PrefsPageInterface>()->cbUseBuiltinFoldersIcons->isChecked());
  // Many preview controls change at once, yet one signal is expected for the whole restore. This
  // must stop the test on failure, since the next line reads the last signal and needs one to
  // exist.
  ASSERT_EQ(spy.count(), 1);
  // The order is background tone, selected contrast, interface colour, bottom bar font, side bar
  // font, selected files colour, filmstrip font, grid view font and active item border.
  EXPECT_EQ(spy.last().at(0).value<QList<int>>(), (QList<int>{64, 5, 2, 0, 2, 1, 0, 0, 0}));

  // The states that follow from the default values.
  EXPECT_TRUE(dialog.page<KMO_PrefsPageZoomGridSelection>()->sbZoomAndDragCustom->isHidden());
  // The dialog is never opened in this test, so isVisible() would be false for every control.
  // isHidden() gives the control's own state, which is what the page's rules set.
  EXPECT_TRUE(dialog.page<KMO_PrefsPageZoomGridSelection>()->sbZoomAndPanCustom->isHidden());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageZoomGridSelection>()->sbToggleZoomCustom->isHidden());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageZoomGridSelection>()->sbManualZoomMin->isEnabled());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageZoomGridSelection>()->cbZoomAnchorIfMouseInWindow->isEnabled());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageZoomGridSelection>()->comboSingleFileBatchMode->isEnabled());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageInterface>()->comboInterfaceScaleMode->isHidden());

  // Stores the restored controls so that the loop below compares what they would write, not only
  // the few controls looked at above.
  dialog.controls2data();
  const KMO_Prefs fresh;
  for (const auto& [key, value] : pageValues) {
    // The folder icons key must still have the value loaded from the table; all other keys must
    // equal a newly made settings object.
    const qint32 expected =
        QLatin1String(key) == pref_key::UseBuiltinFoldersIcons ? value : fresh.ints.value(key);
    EXPECT_EQ(dialog.prefs.ints.value(key), expected) << key;
  }
}

TEST(InterfacePages, ScalingControlsShowByTheScalingChoiceAndTheNoteByAUserChange) {
  struct row_t {
    int enable, mode;
    bool modeShown, percentShown;
  };
  // The mode matters only while scaling is on: the first row has mode 1, which would show the
  // percentage, but scaling is off and both controls stay hidden. With scaling on, the percentage
  // appears for mode 1 and not for 0 or 2.
  const row_t rows[] = {{0, 1, false, false}, {1, 0, true, false}, {1, 1, true, true}, {1, 2, true, false}};
  KMO_Prefs_Dialog dialog(nullptr);
  for (const row_t& r : rows) {
    // Makes one readable number for the failure message: 12 means scaling on with mode 2.
    SCOPED_TRACE(r.enable * 10 + r.mode);
    dialog.prefs.ints[pref_key::InterfaceScaleEnable] = r.enable;
    dialog.prefs.ints[pref_key::InterfaceScaleMode] = r.mode;
    dialog.prefs.ints[pref_key::InterfaceScaleValue] = 130;
    dialog.initControls();
    EXPECT_EQ(!dialog.page<KMO_PrefsPageInterface>()->comboInterfaceScaleMode->isHidden(), r.modeShown);
    EXPECT_EQ(!dialog.page<KMO_PrefsPageInterface>()->sbInterfaceScaleValue->isHidden(), r.percentShown);
    // Loading sets the same controls a user would change, but it must not count as a change, so
    // the note stays hidden in every row.
    EXPECT_TRUE(dialog.page<KMO_PrefsPageInterface>()->scalingRestartNote->isHidden());
    // A hidden percentage is stored all the same.
    dialog.controls2data();
    EXPECT_EQ(dialog.prefs.ints.value(pref_key::InterfaceScaleValue), 130);
  }

  // The scaling controls are by the restart note.
  QGridLayout* grid = dialog.pageLayouts.at(8);
  // Only the row numbers matter; span is a throwaway for the column and the two extents.
  int noteRow, checkRow, span;
  grid->getItemPosition(grid->indexOf(dialog.page<KMO_PrefsPageInterface>()->scalingRestartNote), &noteRow,
                        &span, &span, &span);
  grid->getItemPosition(grid->indexOf(dialog.page<KMO_PrefsPageInterface>()->cbInterfaceScaleEnable),
                        &checkRow, &span, &span, &span);
  // The note must sit in the row directly below the scaling box.
  EXPECT_EQ(noteRow, checkRow + 1);

  // The last row left scaling on, so unchecking is a real change. Setting a box to the state it
  // already has sends no toggled signal and would not bring up the note.
  dialog.page<KMO_PrefsPageInterface>()->cbInterfaceScaleEnable->setChecked(false);
  EXPECT_FALSE(dialog.page<KMO_PrefsPageInterface>()->scalingRestartNote->isHidden());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageInterface>()->comboInterfaceScaleMode->isHidden());
  dialog.page<KMO_PrefsPageInterface>()->cbInterfaceScaleEnable->setChecked(true);
  // The loaded mode was 2, so choosing 1 is a change and must bring up the percentage at once,
  // without a reload.
  dialog.page<KMO_PrefsPageInterface>()->comboInterfaceScaleMode->setCurrentIndex(1);
  EXPECT_FALSE(dialog.page<KMO_PrefsPageInterface>()->sbInterfaceScaleValue->isHidden());
  // Once shown, a later opening keeps the note.
  dialog.initControls();
  EXPECT_FALSE(dialog.page<KMO_PrefsPageInterface>()->scalingRestartNote->isHidden());
}

TEST(InterfacePages, EditBottomBarItemsAsksForTheBarEditor) {
  KMO_Prefs_Dialog dialog(nullptr);
  // The dialog only announces that the editor is wanted. No editor is needed here, and the spy
  // alone sees the request.
  QSignalSpy wanted(&dialog, &KMO_Prefs_Dialog::bottomBarEditorWanted);
  EXPECT_EQ(dialog.page<KMO_PrefsPageInterface>()->bottomBarEditorButton->text(), "Edit bottom bar items");
  dialog.page<KMO_PrefsPageInterface>()->bottomBarEditorButton->click();
  EXPECT_EQ(wanted.count(), 1);
}

// Changes the preview controls while the dialog is open and checks the list sent with the signal.
// The nine numbers expected are all different, so two values in swapped places cannot go
// unnoticed.
TEST(InterfacePages, ThePreviewCarriesTheNineValuesInOrder) {
  KMO_Prefs_Dialog dialog(nullptr);
  QSignalSpy spy(&dialog, &KMO_Prefs_Dialog::interfaceChanged);
  QList<int> all, gridFont;
  // Holds -1 until measured, so the final comparison with 0 cannot pass by accident.
  int afterOthers = -1;
  // The timer fires once exec() runs its event loop, so the edits happen in an open dialog. The
  // results are kept in outer variables and compared after it closes.
  QTimer::singleShot(0, &dialog, [&] {
    dialog.page<KMO_PrefsPageInterface>()->sliderBackgroundTone->setValue(10);
    dialog.page<KMO_PrefsPageInterface>()->sliderSelectedContrast->setValue(11);
    dialog.page<KMO_PrefsPageInterface>()->comboInterfaceColor->setCurrentIndex(6);
    dialog.page<KMO_PrefsPageInterface>()->comboBottomBarFont->setCurrentIndex(2);
    dialog.page<KMO_PrefsPageInterface>()->comboSideBarFont->setCurrentIndex(4);
    dialog.page<KMO_PrefsPageInterface>()->comboSelectedFilesColor->setCurrentIndex(7);
    dialog.page<KMO_PrefsPageInterface>()->comboFilmStripFont->setCurrentIndex(3);
    dialog.page<KMO_PrefsPageInterface>()->comboActiveItemBorder->setCurrentIndex(1);
    // Copied before the grid view font is touched, so that the two lists can be compared later.
    all = spy.last().at(0).value<QList<int>>();
    const int count = spy.count();
    // This control lives on another page but feeds the same preview: it must send exactly one more
    // signal, again with all nine values.
    dialog.page<KMO_PrefsPageZoomGridSelection>()->comboGridViewFont->setCurrentIndex(5);
    EXPECT_EQ(spy.count(), count + 1);
    gridFont = spy.last().at(0).value<QList<int>>();
    // Controls outside the preview announce nothing.
    dialog.page<KMO_PrefsPageInterface>()->comboRaiseWindowOnDrop->setCurrentIndex(2);
    dialog.page<KMO_PrefsPageZoomGridSelection>()->comboGridRawHandling->setCurrentIndex(1);
    dialog.page<KMO_PrefsPageZoomGridSelection>()->cbStartInGridMode->toggle();
    // Subtracts the grid view font's own signal, leaving the number sent by the three controls
    // just changed.
    afterOthers = spy.count() - count - 1;
    // Ends exec(); without it the test would wait for a user.
    dialog.reject();
  });
  dialog.exec();
  EXPECT_EQ(all, (QList<int>{10, 11, 6, 2, 4, 7, 3, 0, 1}));
  // Only the eighth value differs from the first list: the grid view font went from 0 to 5.
  EXPECT_EQ(gridFont, (QList<int>{10, 11, 6, 2, 4, 7, 3, 5, 1}));
  EXPECT_EQ(afterOthers, 0);
}

// A new menus font size shows the sample menu button with its menu in that
// size; each opening of the dialog hides the button again.
TEST(InterfacePages, TheMenusFontShowsASampleMenuInItsSize) {
  KMO_Prefs_Dialog dialog(nullptr);
  auto* page = dialog.page<KMO_PrefsPageInterface>();
  ASSERT_NE(page->sampleMenuButton, nullptr);
  EXPECT_TRUE(page->sampleMenuButton->isHidden());
  EXPECT_EQ(page->sampleMenuButton->menu(), page->sampleMenu);
  // Compares the whole menu as text, so the order of the items, the separator and the submenu's
  // contents are all fixed here.
  EXPECT_EQ(kmo::test::menuText(page->sampleMenu), R"(Menu Item 1
Menu Item 2
-
Menu Item 3
Submenu
  Submenu Item 1
  Submenu Item 2
  Submenu Item 3
Menu Item 4)");
  // The steps go up and then down, and each later index differs from the one before, so the style
  // has to be renewed every time and not just when the button first appears.
  for (int index : {3, 5, 1}) {
    SCOPED_TRACE(index);
    page->comboMenusFont->setCurrentIndex(index);
    EXPECT_FALSE(page->sampleMenuButton->isHidden());
    EXPECT_EQ(page->sampleMenu->styleSheet(), makeMenuStyle(KMO_Prefs::menusFont(index)));
  }
  // Guards the loop above: if the style ignored the font size, those comparisons would pass
  // without proving anything.
  EXPECT_NE(makeMenuStyle(KMO_Prefs::menusFont(3)), makeMenuStyle(KMO_Prefs::menusFont(5)));
  bool hiddenWhenOpen = false;
  QTimer::singleShot(0, &dialog, [&] {
    // By now the loop has made the button visible, so finding it hidden here shows that opening
    // the dialog hid it. It is read before the dialog closes.
    hiddenWhenOpen = page->sampleMenuButton->isHidden();
    dialog.reject();
  });
  dialog.exec();
  EXPECT_TRUE(hiddenWhenOpen);
}

// Tests three combo and number box pairs by one rule, then two boxes that grey other controls.
// Each rule is tried both on loading and on a later edit, as the two could come apart.
TEST(ZoomPage, CustomZoomBoxesFollowTheirComboAndTheRangeFollowsFitWindow) {
  KMO_Prefs_Dialog dialog(nullptr);
  struct row_t {
    QComboBox* combo;
    QSpinBox* custom;
    const char* key;
    const char* customKey;
  };
  // The keys are kept beside the controls so that the loop can load and store each pair without
  // naming it.
  const row_t rows[] = {
      {dialog.page<KMO_PrefsPageZoomGridSelection>()->comboZoomAndDragValue,
       dialog.page<KMO_PrefsPageZoomGridSelection>()->sbZoomAndDragCustom, "ZoomAndDragValue",
       "ZoomAndDragCustom"},
      {dialog.page<KMO_PrefsPageZoomGridSelection>()->comboZoomAndPanValue,
       dialog.page<KMO_PrefsPageZoomGridSelection>()->sbZoomAndPanCustom, "ZoomAndPanValue",
       "ZoomAndPanCustom"},
      {dialog.page<KMO_PrefsPageZoomGridSelection>()->comboToggleZoomValue,
       dialog.page<KMO_PrefsPageZoomGridSelection>()->sbToggleZoomCustom, "ToggleZoomValue",
       "ToggleZoomCustom"},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(r.combo->count(), 6);
    EXPECT_EQ(r.combo->itemText(0), "50%");
    EXPECT_EQ(r.combo->itemText(4), "300%");
    EXPECT_EQ(r.combo->itemText(5), "Custom");
    // Index 5 is Custom and shows the number box, while 4 is a fixed percentage and hides it.
    // Index 9 has no item, so nothing is selected and the box stays hidden as well.
    for (const auto& [stored, shown] : {std::pair{5, true}, {4, false}, {9, false}}) {
      dialog.prefs.ints[pref_key_t(r.key)] = stored;
      dialog.prefs.ints[pref_key_t(r.customKey)] = 240;
      dialog.initControls();
      EXPECT_EQ(!r.custom->isHidden(), shown) << stored;
    }
    // The last load left nothing selected, so both choices here are real changes and must work
    // without loading again.
    r.combo->setCurrentIndex(5);
    EXPECT_FALSE(r.custom->isHidden());
    r.combo->setCurrentIndex(1);
    EXPECT_TRUE(r.custom->isHidden());
    dialog.controls2data();
    EXPECT_EQ(dialog.prefs.ints.value(r.key), 1);
    // The custom number survives although its box is hidden, so a user who returns to Custom finds
    // 240 again.
    EXPECT_EQ(dialog.prefs.ints.value(r.customKey), 240);
  }

  // Loads the state in which both dependent controls are greyed: an automatic minimum, and zooming
  // that does not follow the mouse cursor.
  dialog.prefs.ints[pref_key::ManualZoomMinAuto] = 1;
  dialog.prefs.ints[pref_key::ManualZoomMin] = 20;
  dialog.prefs.ints[pref_key::ZoomAroundMouseCursor] = 0;
  dialog.prefs.ints[pref_key::ZoomAnchorIfMouseInWindow] = 1;
  dialog.initControls();
  EXPECT_FALSE(dialog.page<KMO_PrefsPageZoomGridSelection>()->sbManualZoomMin->isEnabled());
  EXPECT_FALSE(dialog.page<KMO_PrefsPageZoomGridSelection>()->cbZoomAnchorIfMouseInWindow->isEnabled());
  // Greying must not clear the box: its stored choice of 1 still shows, ready for when the control
  // is enabled again.
  EXPECT_TRUE(dialog.page<KMO_PrefsPageZoomGridSelection>()->cbZoomAnchorIfMouseInWindow->isChecked());
  dialog.page<KMO_PrefsPageZoomGridSelection>()->cbManualZoomMinAuto->setChecked(false);
  EXPECT_TRUE(dialog.page<KMO_PrefsPageZoomGridSelection>()->sbManualZoomMin->isEnabled());
  dialog.page<KMO_PrefsPageZoomGridSelection>()->cbManualZoomMinAuto->setChecked(true);
  EXPECT_FALSE(dialog.page<KMO_PrefsPageZoomGridSelection>()->sbManualZoomMin->isEnabled());
  dialog.page<KMO_PrefsPageZoomGridSelection>()->cbZoomAroundMouseCursor->setChecked(true);
  EXPECT_TRUE(dialog.page<KMO_PrefsPageZoomGridSelection>()->cbZoomAnchorIfMouseInWindow->isEnabled());
  dialog.page<KMO_PrefsPageZoomGridSelection>()->cbZoomAroundMouseCursor->setChecked(false);
  EXPECT_FALSE(dialog.page<KMO_PrefsPageZoomGridSelection>()->cbZoomAnchorIfMouseInWindow->isEnabled());
  // Disabled controls are stored as they show.
  dialog.controls2data();
  EXPECT_EQ(dialog.prefs.ints.value(pref_key::ManualZoomMin), 20);
  EXPECT_EQ(dialog.prefs.ints.value(pref_key::ZoomAnchorIfMouseInWindow), 1);
}

// Loading and editing follow different rules: settings that have both options on are shown and
// stored as they are, and only a user who switches one on clears the other.
TEST(GridViewPage, StartInGridAndRememberStateExcludeEachOtherOnlyWhileEditing) {
  KMO_Prefs_Dialog dialog(nullptr);
  dialog.prefs.ints[pref_key::StartInGridMode] = 1;
  dialog.prefs.ints[pref_key::RememberGridMode] = 1;
  dialog.initControls();
  EXPECT_TRUE(dialog.page<KMO_PrefsPageZoomGridSelection>()->cbStartInGridMode->isChecked());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageZoomGridSelection>()->cbRememberGridMode->isChecked());
  // Storing without an edit must not drop either option.
  dialog.controls2data();
  EXPECT_EQ(dialog.prefs.ints.value(pref_key::StartInGridMode), 1);
  EXPECT_EQ(dialog.prefs.ints.value(pref_key::RememberGridMode), 1);

  // Switching one off leaves the other alone. The step is also needed for the next one: the box
  // was loaded as checked, and checking it again would send no toggled signal.
  dialog.page<KMO_PrefsPageZoomGridSelection>()->cbStartInGridMode->setChecked(false);
  EXPECT_TRUE(dialog.page<KMO_PrefsPageZoomGridSelection>()->cbRememberGridMode->isChecked());
  dialog.page<KMO_PrefsPageZoomGridSelection>()->cbStartInGridMode->setChecked(true);
  EXPECT_FALSE(dialog.page<KMO_PrefsPageZoomGridSelection>()->cbRememberGridMode->isChecked());
  dialog.controls2data();
  EXPECT_EQ(dialog.prefs.ints.value(pref_key::StartInGridMode), 1);
  EXPECT_EQ(dialog.prefs.ints.value(pref_key::RememberGridMode), 0);
  // The same rule from the other side, so neither option takes precedence.
  dialog.page<KMO_PrefsPageZoomGridSelection>()->cbRememberGridMode->setChecked(true);
  EXPECT_FALSE(dialog.page<KMO_PrefsPageZoomGridSelection>()->cbStartInGridMode->isChecked());
  // Both may be off.
  dialog.page<KMO_PrefsPageZoomGridSelection>()->cbRememberGridMode->setChecked(false);
  EXPECT_FALSE(dialog.page<KMO_PrefsPageZoomGridSelection>()->cbStartInGridMode->isChecked());
}

TEST(SelectionPage, TheSingleFileRowNeedsTheGroupAndTheKeysBox) {
  KMO_Prefs_Dialog dialog(nullptr);
  // Returns whether the row's combo box is enabled and checks on each call that its label agrees,
  // so a label left behind by a rule fails at the step that caused it.
  const auto rowEnabled = [&] {
    EXPECT_EQ(dialog.page<KMO_PrefsPageZoomGridSelection>()->labelSingleFileBatchMode->isEnabled(),
              dialog.page<KMO_PrefsPageZoomGridSelection>()->comboSingleFileBatchMode->isEnabled());
    return dialog.page<KMO_PrefsPageZoomGridSelection>()->comboSingleFileBatchMode->isEnabled();
  };
  struct step_t {
    const char* what;
    std::function<void()> act;
    bool row, others;
  };
  // From each loaded state, a sequence of edits and the enabled states after
  // each: the single-file row, and the two Shift-Click rows.
  struct case_t {
    int group, keys;
    bool row, others;
    std::vector<step_t> steps;
  };
  // The steps below capture these two pointers by reference, so they must stay in scope for as
  // long as the cases are run.
  QGroupBox* group = dialog.page<KMO_PrefsPageZoomGridSelection>()->gbOwnSelectionMode;
  QCheckBox* keys = dialog.page<KMO_PrefsPageZoomGridSelection>()->cbSingleFileKeysAsBatch;
  // The single-file row needs both the group and the keys box; the Shift-Click rows need only the
  // group. In the first case, switching the keys box off gives false for the row and true for the
  // others. The third case changes the keys box while the group is off: nothing is enabled until
  // the group comes on, and then the box's latest state counts.
  const case_t cases[] = {
      {1, 1, true, true,
       {{"group off", [&] { group->setChecked(false); }, false, false},
        {"group on", [&] { group->setChecked(true); }, true, true},
        {"keys off", [&] { keys->setChecked(false); }, false, true},
        {"keys on", [&] { keys->setChecked(true); }, true, true}}},
      {1, 0, false, true,
       {{"group off", [&] { group->setChecked(false); }, false, false},
        {"group on", [&] { group->setChecked(true); }, false, true}}},
      {0, 1, false, false,
       {{"keys off", [&] { keys->setChecked(false); }, false, false},
        {"keys on", [&] { keys->setChecked(true); }, false, false},
        {"group on", [&] { group->setChecked(true); }, true, true}}},
      {0, 0, false, false,
       {{"group on", [&] { group->setChecked(true); }, false, true},
        {"keys on", [&] { keys->setChecked(true); }, true, true}}},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.group * 10 + c.keys);
    dialog.prefs.ints[pref_key::KMOOwnSelectionMode] = c.group;
    dialog.prefs.ints[pref_key::SingleFileKeysAsBatch] = c.keys;
    dialog.prefs.ints[pref_key::SingleFileBatchMode] = 2;
    // Reloading also undoes the edits of the case before, so the cases do not depend on their
    // order.
    dialog.initControls();
    EXPECT_EQ(rowEnabled(), c.row);
    EXPECT_EQ(dialog.page<KMO_PrefsPageZoomGridSelection>()->comboShiftClickRangeStart->isEnabled(),
              c.others);
    for (const step_t& s : c.steps) {
      s.act();
      EXPECT_EQ(rowEnabled(), s.row) << s.what;
      // The loaded state was checked on the range start combo box and the steps are checked on the
      // expand one, so between them both Shift-Click rows are covered.
      EXPECT_EQ(dialog.page<KMO_PrefsPageZoomGridSelection>()->comboShiftClickExpand->isEnabled(), s.others)
          << s.what;
    }
    // A disabled row is stored as it shows.
    dialog.controls2data();
    // The second case is the one that ends with the row greyed, so it is the one that proves a
    // disabled combo box still stores its 2.
    EXPECT_EQ(dialog.prefs.ints.value(pref_key::SingleFileBatchMode), 2);
  }
}

}  // namespace
