/*
 * Rewrites the texts and visibility of a real action table from preferences, then reads the result
 * back from the actions, the menus and the shortcut items. Each test makes its own BuiltMenus and
 * KMO_Prefs, so nothing carries over between tests. Within a test the order matters: a preference
 * is written first, then the patch function runs, and only then are the texts read. Several tests
 * patch the same table twice, which shows whether a second run replaces what the first one wrote
 * or leaves it alone.
 */
#include "widgets/action_texts.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"
#include "tests/widgets/built_menus.h"
#include "vocab/external_program_keys.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

TEST(ActionTexts, PatchMenusDropsMnemonicsTakenByKeysAndWordsJumpsAndSelectMenu) {
  BuiltMenus built;
  KMO_Prefs prefs;
  // One step within range and one above it: 10 is written as it stands, while 2000000 is held to
  // the ceiling of 999999 seen in the text of Prev3File.
  prefs.ints[pref_key::LargeJump2Step] = 10;
  prefs.ints[pref_key::LargeJump3Step] = 2000000;
  KMO_ShortcutItem& item = built.keyact.shortcuts.items[QStringLiteral("OpenFile")];
  // Alt+F is also what the mnemonic of "&File" would answer to, so that title gives up its
  // ampersand. Alt+A is bound to nothing here, so "&Adjust" keeps its own.
  item.events.append(KMO_UserEvent(QStringLiteral("Key:Alt+F")));
  main_actions::patchMenus(built.keyact, prefs);
  EXPECT_EQ(built.keyact.top_menus[0]->title(), QStringLiteral("File"));
  EXPECT_EQ(built.keyact.top_menus[2]->title(), QStringLiteral("&Adjust"));
  EXPECT_EQ(built.action("Next2File")->text(), QStringLiteral("+10 files"));
  EXPECT_EQ(built.action("Prev3File")->text(), QStringLiteral("-999999 files"));
  EXPECT_EQ(built.keyact.top_menus[3]->title(), QStringLiteral("Select"));
  // With the preferences as constructed the title was "Select"; turning this one off must bring
  // the batch wording back on a table already patched once.
  prefs.ints[pref_key::SingleFileKeysAsBatch] = 0;
  main_actions::patchMenus(built.keyact, prefs);
  EXPECT_EQ(built.keyact.top_menus[3]->title(), QStringLiteral("Select/Batch"));
}

TEST(ActionTexts, ExposureStepsComeFromTheStepTable) {
  BuiltMenus built;
  KMO_Prefs prefs;
  const struct {
    int step;
    const char* label;
  } cases[] = {{3, "1/3 EV"}, {9, "2 EV"}, {-4, "1/12 EV"}};
  // The preference is a row index, not an exposure value: 3 picks "1/3 EV", 9 lies past the last
  // row (6) and gives "2 EV", and -4 is raised to row 0, "1/12 EV".
  for (const auto& c : cases) {
    prefs.ints[pref_key::ManualExposureStep] = c.step;
    main_actions::patchExposureLabels(built.keyact, prefs);
    EXPECT_EQ(built.action("ExposurePlus")->text(), QStringLiteral("Increase exposure by %1").arg(c.label));
    EXPECT_EQ(built.action("ExposureMinus")->text(), QStringLiteral("Decrease exposure by %1").arg(c.label));
  }
  // The big step reads another preference, so the values written in the loop must not have moved
  // it from its 1 EV.
  EXPECT_EQ(built.action("ExposurePlusBig")->text(), QStringLiteral("Increase exposure by 1 EV"));
}

TEST(ActionTexts, LabelEntriesTakeTheLabelNames) {
  BuiltMenus built;
  const QStringList five = {"Red", "Yellow", "Green", "Blue", "Purple"};
  // Five label names go in; the returned list starts with the clearing entry, ahead of the names.
  const QStringList names = main_actions::patchXMPLabels(built.keyact, five);
  EXPECT_EQ(names.first(), QStringLiteral("Clear XMP Label"));
  // The single-file entries carry a leading space in their text and the batch entries do not, so
  // the two forms are compared separately.
  EXPECT_EQ(built.action("XMPNoLabel")->text(), QStringLiteral(" Clear XMP Label"));
  EXPECT_EQ(built.action("XMPLabelSelect")->text(), QStringLiteral(" Red"));
  EXPECT_EQ(built.action("Batch_XMPLabelSelect")->text(), QStringLiteral("Red"));
  EXPECT_EQ(built.keyact.shortcuts.items[QStringLiteral("Batch_XMPLabelSelect")].description,
            QStringLiteral("Batch: Red"));
  // The key editor lists the rows under the same names.
  EXPECT_EQ(built.keyact.shortcuts.items[QStringLiteral("XMPLabelSelect")].title, QStringLiteral(" Red"));
  // The title copies the menu text with its leading space, while the description has the bare
  // name; for batch rows the description gets the "Batch: " prefix instead.
  EXPECT_EQ(built.keyact.shortcuts.items[QStringLiteral("XMPLabelSelect")].description, QStringLiteral("Red"));
  EXPECT_EQ(built.keyact.shortcuts.items[QStringLiteral("Batch_XMPLabelToDo")].title, QStringLiteral("Purple"));
  EXPECT_EQ(built.action("Batch_XMPLabelToDo")->text(), QStringLiteral("Purple"));
  // Four names are too few for the five label entries: the call returns an empty list and the
  // texts set before stay.
  EXPECT_TRUE(main_actions::patchXMPLabels(built.keyact, five.mid(0, 4)).isEmpty());
  EXPECT_EQ(built.action("XMPLabelSelect")->text(), QStringLiteral(" Red"));
}

TEST(ActionTexts, ExternalProgramEntriesFollowTheConfiguredPrograms) {
  BuiltMenus built;
  KMO_Prefs prefs;
  // First run with no program configured: the single entry of slot 4 is hidden, the batch entry
  // falls back to a numbered text, and the entry for setting programs up is offered.
  main_actions::updateLabels(built.keyact, prefs);
  EXPECT_FALSE(built.action("ExternalProg4")->isVisible());
  EXPECT_EQ(built.action("Batch_ExternalProg4")->text(), QStringLiteral("Pass image to Program 4"));
  EXPECT_TRUE(built.action("ExternalCustomize")->isVisible());

  // The part after the bar is the program's arguments and does not reach the name. From
  // "my.editor.sh" only the last suffix goes, which leaves "my.editor".
  prefs.strings[external_program_key(1)] = QStringLiteral("/usr/bin/my.editor.sh|--open");
  prefs.strings[external_program_key(2)] = QStringLiteral("/opt/viewer");
  // A custom label takes effect when its flag is on and its text is set; here it wins over the
  // file name "viewer".
  prefs.ints[pref_key::ExternalProgCustomLabelEnabled2] = 1;
  prefs.strings[external_program_custom_label_string_key(2)] = QStringLiteral("Viewer");
  prefs.strings[external_program_key(3)] = QStringLiteral("/opt/three");
  // Writes the flag of all ten slots so that no default remains: slot 3 gets 1, the others 0.
  for (int n = 1; n <= 10; ++n) prefs.ints[pref_key::numbered::ExternalProgBatchSupport(n)] = n == 3;
  main_actions::updateLabels(built.keyact, prefs);
  EXPECT_EQ(built.action("ExternalProg1")->text(), QStringLiteral("my.editor"));
  EXPECT_EQ(built.action("ExternalProg2")->text(), QStringLiteral("Viewer"));
  EXPECT_TRUE(built.action("ExternalProg1")->isEnabled());
  EXPECT_FALSE(built.action("Batch_ExternalProg1")->isVisible());
  EXPECT_TRUE(built.action("Batch_ExternalProg3")->isVisible());
  // Three configured programs are enough to remove the single-file setup entry. The batch one
  // stays, since just one of the three takes batches.
  EXPECT_FALSE(built.action("ExternalCustomize")->isVisible());
  EXPECT_TRUE(built.action("ExternalBatchCustomize")->isVisible());

  // The batch entry to set up more programs goes once three take batches.
  for (const int batchPrograms : {2, 3}) {
    SCOPED_TRACE(batchPrograms);
    // The first pass stores 1, 1, 0 and the second 1, 1, 1, so the entry must go exactly between
    // two and three.
    for (int n = 1; n <= 3; ++n)
      prefs.ints[pref_key::numbered::ExternalProgBatchSupport(n)] = n <= batchPrograms;
    main_actions::updateLabels(built.keyact, prefs);
    EXPECT_EQ(built.action("ExternalBatchCustomize")->isVisible(), batchPrograms < 3);
  }
}

// A preference that was never stored reads as off: no jump texts, the
// select menu for batches, the smallest exposure step, no custom program
// label and no batch entry.
TEST(ActionTexts, PreferencesNeverStoredReadAsOff) {
  BuiltMenus built;
  KMO_Prefs prefs;
  // A new KMO_Prefs already holds defaults; clearing them makes the lookups below find no stored
  // number at all.
  prefs.ints.clear();
  const QString jumpText = built.action("Next2File")->text();
  // A marker text: had patchMenus written a jump text without a stored step, the marker would be
  // gone.
  built.action("Next2File")->setText(QStringLiteral("as built"));
  main_actions::patchMenus(built.keyact, prefs);
  EXPECT_EQ(built.action("Next2File")->text(), QStringLiteral("as built")) << qPrintable(jumpText);
  EXPECT_EQ(built.keyact.top_menus[3]->title(), QStringLiteral("Select/Batch"));

  main_actions::patchExposureLabels(built.keyact, prefs);
  EXPECT_EQ(built.action("ExposurePlus")->text(), QStringLiteral("Increase exposure by 1/12 EV"));
  EXPECT_EQ(built.action("ExposureMinusBig")->text(), QStringLiteral("Decrease exposure by 1/12 EV"));

  // Path and label are stored but the flag that enables the label is not, so the name comes from
  // the path.
  prefs.strings[external_program_key(2)] = QStringLiteral("/opt/viewer");
  prefs.strings[external_program_custom_label_string_key(2)] = QStringLiteral("Viewer");
  main_actions::updateLabels(built.keyact, prefs);
  EXPECT_EQ(built.action("ExternalProg2")->text(), QStringLiteral("viewer"));
  EXPECT_TRUE(built.action("ExternalProg2")->isVisible());
  EXPECT_FALSE(built.action("Batch_ExternalProg2")->isVisible());
  EXPECT_TRUE(built.action("ExternalBatchCustomize")->isVisible());
}

TEST(ActionTexts, OverlayGridMenuShowsTheOfferedGrids) {
  BuiltMenus built;
  KMO_Prefs prefs;
  // 48 is 16 + 32, so bits 4 and 5 are set: Overlay4 is offered and Overlay0 is not.
  prefs.ints[pref_key::OverlayGridBitMask] = 48;
  main_actions::patchGridOverlayMenus(built.keyact, overlayGridMenu(prefs));
  EXPECT_TRUE(built.keyact.submenu_actions[221]->isVisible());
  EXPECT_FALSE(built.action("Overlay0")->isVisible());
  EXPECT_TRUE(built.action("Overlay4")->isVisible());
  EXPECT_TRUE(built.action("Overlay4")->isEnabled());
  EXPECT_EQ(built.action("Overlay4")->text(), QStringLiteral("11x8"));
  // An empty mask hides the submenu as a whole and does not visit its rows, so Overlay4 keeps the
  // state from the call before.
  prefs.ints[pref_key::OverlayGridBitMask] = 0;
  main_actions::patchGridOverlayMenus(built.keyact, overlayGridMenu(prefs));
  EXPECT_FALSE(built.keyact.submenu_actions[221]->isVisible());
  EXPECT_TRUE(built.action("Overlay4")->isVisible());  // items left alone
}

// A menu record made empty hides the submenu and leaves the items; an entry
// made empty is row 0, hidden and disabled.
TEST(ActionTexts, EmptyOverlayGridRecordsHideTheirMenuAndRow) {
  BuiltMenus built;
  KMO_Prefs prefs;
  // 63 sets bits 0 to 5, so the rows start out shown and a row hidden later can be traced to the
  // empty records.
  prefs.ints[pref_key::OverlayGridBitMask] = 63;
  main_actions::patchGridOverlayMenus(built.keyact, overlayGridMenu(prefs));
  ASSERT_TRUE(built.keyact.submenu_actions[221]->isVisible());
  ASSERT_TRUE(built.action("Overlay0")->isVisible());
  main_actions::patchGridOverlayMenus(built.keyact, OverlayGridMenu());
  EXPECT_FALSE(built.keyact.submenu_actions[221]->isVisible());
  EXPECT_TRUE(built.action("Overlay0")->isVisible());

  OverlayGridMenu oneRow;
  oneRow.visible = true;
  oneRow.entries.append(OverlayGridMenuEntry());
  main_actions::patchGridOverlayMenus(built.keyact, oneRow);
  EXPECT_TRUE(built.keyact.submenu_actions[221]->isVisible());
  EXPECT_FALSE(built.action("Overlay0")->isVisible());
  EXPECT_FALSE(built.action("Overlay0")->isEnabled());
  // The menu record has an entry for row 0 alone; a row without an entry keeps its earlier state.
  EXPECT_TRUE(built.action("Overlay1")->isVisible());
}

}  // namespace
