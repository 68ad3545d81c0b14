/*
 * Drives the real preferences dialog and the dialog that cleans the recent lists, checking layout,
 * opening and closing, Restore Defaults and the values chosen from machine facts. Tests that need
 * an open dialog queue a function with a zero timer and then enter exec(); that function reads
 * controls, presses buttons and has to close the dialog, or exec() would not return. Tests of
 * defaults set the machine facts and graphics capabilities first, call defaults() and then read
 * dialog.prefs. Some runs go through the applier, with a recording port tied to the dialog's own
 * preferences.
 */
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_image_display.h"
#include "prefs/pages/page_interface.h"
#include "prefs/pages/page_other.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include "app/base/kmo_fontinfo.h"
#include "prefs/base/kmo_prefs_applier.h"
#include "prefs/kmo_clean_recent_list_dialog.h"
#include "tests/prefs/recording_applier_port.h"
#include "tests/support/layout_snapshot.h"
#include "tests/support/unplaced_widgets.h"
#include "vocab/cpu_features.h"
#include "vocab/external_program_keys.h"
#include "vocab/feature_detector.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"

namespace {

// Every group and control the pages make is laid out on its page: none is
// left a loose child drawn over the others or not at all.
TEST(PrefsDialog, EveryGroupAndControlOfEveryPageIsLaidOut) {
  KMO_Prefs_Dialog dialog(nullptr);
  for (int i = 0; i < dialog.pages.size(); ++i) {
    // Names the failing page by its section title, which works because pages and list rows share
    // their index.
    SCOPED_TRACE(dialog.sectionList->item(i)->text().toStdString());
    const QStringList unplaced = kmo::test::unplacedWidgets(dialog.pages.at(i));
    EXPECT_TRUE(unplaced.isEmpty()) << qPrintable(unplaced.join("; "));
  }
  // The dialog is checked as well, since the section list, the page stack and the buttons sit
  // outside the pages.
  const QStringList unplaced = kmo::test::unplacedWidgets(&dialog);
  EXPECT_TRUE(unplaced.isEmpty()) << qPrintable(unplaced.join("; "));
}

TEST(PrefsDialog, SectionsAndPagesAreIndexedAlike) {
  KMO_Prefs_Dialog dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Kelmora Preferences");
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
  EXPECT_EQ(dialog.sectionList->currentRow(), 0);
  EXPECT_EQ(dialog.pageStack->currentIndex(), 0);
  EXPECT_EQ(dialog.sectionList->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Stops the test on a wrong count, because item(24) below would be null with fewer rows.
  ASSERT_EQ(dialog.sectionList->count(), 25);
  EXPECT_EQ(dialog.pageStack->count(), 25);
  EXPECT_EQ(dialog.sectionList->item(24)->text(), "Other");
  // Sub-sections carry a corner and an arrow in front of their title, and these characters are
  // part of the item's text.
  EXPECT_EQ(dialog.sectionList->item(1)->text(), QString::fromUtf8("\u2514\u25B6 File operations"));
  // Selecting a row has to switch the stack to the page of the same index.
  dialog.sectionList->setCurrentRow(19);
  EXPECT_EQ(dialog.pageStack->currentIndex(), 19);
  // Looks the signal up by its normalized signature, so a changed parameter type fails here as
  // well as a missing signal; indexOfSignal() gives -1 then.
  EXPECT_GE(dialog.metaObject()->indexOfSignal("interfaceChanged(QList<int>)"), 0);
}

TEST(PrefsDialog, TheReducedFoldersBoxTellsAChangeAgainstItsStartValue) {
  KMO_Prefs_Dialog dialog(nullptr);
  auto* box = dialog.findChild<QCheckBox*>("SimpleFoldersHandling");
  ASSERT_EQ(box, dialog.page<KMO_PrefsPageOther>()->simpleFoldersBox);
  // The start value goes in before the box is touched, because the note is decided by comparing
  // the box with it: checked against true hides the note, unchecked against true shows it.
  box->setProperty("startvalue", true);
  box->setChecked(true);
  // isHidden() is asked instead of isVisible(), since the dialog is never shown here and
  // isVisible() would be false for both states.
  EXPECT_TRUE(dialog.page<KMO_PrefsPageOther>()->restartNote->isHidden());
  // Reduced folder handling and automatic refresh exclude each other: the refresh box is disabled
  // while the first is checked and comes back when it is cleared.
  EXPECT_FALSE(dialog.page<KMO_PrefsPageOther>()->foldersAutoRefreshBox->isEnabled());
  box->setChecked(false);
  EXPECT_FALSE(dialog.page<KMO_PrefsPageOther>()->restartNote->isHidden());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageOther>()->foldersAutoRefreshBox->isEnabled());
}

TEST(PrefsDialog, GraphicsCapabilitiesAreKept) {
  KMO_Prefs_Dialog dialog(nullptr);
  // Before any capabilities are set the dialog reports 0 for them, yet counts sharpening as
  // supported.
  EXPECT_EQ(dialog.graphicsCaps(), 0);
  EXPECT_TRUE(dialog.sharpeningSupported());
  dialog.setGraphicsCaps(0x1E, false, "4.5 Mesa llvmpipe");
  EXPECT_EQ(dialog.graphicsCaps(), 0x1E);
  EXPECT_FALSE(dialog.sharpeningSupported());
  EXPECT_EQ(dialog.rendererName(), "4.5 Mesa llvmpipe");
}

// Runs `inside` once the dialog's modal loop runs.
int execWith(KMO_Prefs_Dialog& dialog, const std::function<void()>& inside) {
  // A zero timer fires only when an event loop runs, here the one inside exec(). `inside` must
  // close the dialog, or this call never returns.
  QTimer::singleShot(0, &dialog, inside);
  return dialog.exec();
}

// Clicks the real button, so the button box's own signals and the dialog's slots run as for a
// user. The dialog must have the button asked for, since button() gives null otherwise.
void press(KMO_Prefs_Dialog& dialog, QDialogButtonBox::StandardButton which) {
  dialog.buttonBox->button(which)->click();
}

TEST(PrefsDialog, OpeningWithoutASectionShowsTheLastOneAgain) {
  KMO_Prefs_Dialog dialog(nullptr);
  RecordingPort port;
  // The port gets the real dialog's preferences as its dialog copy, so the applier and the dialog
  // work on the same values.
  port.dialogCopy = &dialog.prefs;
  port.answer = [&dialog](RecordingPort&) {
    return execWith(dialog, [&dialog] {
      dialog.sectionList->setCurrentRow(19);
      dialog.reject();
    });
  };
  KMO_PrefsApplier(port).run(-1);
  // Starts at an index no page has, so a second opening that never runs its function fails the
  // check.
  int shown = -1;
  port.answer = [&](RecordingPort&) {
    return execWith(dialog, [&] {
      shown = dialog.pageStack->currentIndex();
      dialog.reject();
    });
  };
  // Again -1 on the same dialog object: row 19, chosen before the first cancel, has to survive
  // both the cancel and the new opening.
  KMO_PrefsApplier(port).run(-1);
  EXPECT_EQ(shown, 19);
  EXPECT_EQ(dialog.sectionList->currentRow(), 19);
}

TEST(PrefsDialog, RestoreDefaultsThenCancelLeavesThePreferencesUnchanged) {
  KMO_Prefs_Dialog dialog(nullptr);
  RecordingPort port;
  port.dialogCopy = &dialog.prefs;
  // The tone starts at 200, away from its default 64, so the reset visibly moves the slider and a
  // leak into the window's preferences would show.
  port.window.ints[pref_key::BackgroundTone] = 200;
  port.window.ints[pref_key::SideBarFont] = 4;
  port.window.ints[pref_key::UpdatesCheckFrequency] = 0;
  // A full copy, so that the maps can be compared whole and not just the three values set above.
  const KMO_Prefs before = port.window;
  QSignalSpy spy(&dialog, &KMO_Prefs_Dialog::interfaceChanged);
  int toneAfterReset = -1;
  port.answer = [&](RecordingPort&) {
    return execWith(dialog, [&] {
      press(dialog, QDialogButtonBox::RestoreDefaults);
      // Read between the two presses: Restore Defaults must already have reached the controls
      // while the dialog is still open.
      toneAfterReset = dialog.page<KMO_PrefsPageInterface>()->sliderBackgroundTone->value();
      press(dialog, QDialogButtonBox::Cancel);
    });
  };
  KMO_PrefsApplier(port).run(-1);
  EXPECT_EQ(toneAfterReset, 64);
  ASSERT_GE(spy.count(), 1);
  // The signal's argument is a list of interface values with the background tone in first place;
  // after the reset it carries the default 64.
  EXPECT_EQ(spy.last().at(0).value<QList<int>>().value(0), 64);
  EXPECT_EQ(port.window.ints, before.ints);
  EXPECT_EQ(port.window.strings, before.strings);
  // No live preview is marked active in this run, so the cancel has no reason to ask for a
  // restyle.
  EXPECT_FALSE(port.afterDialog().contains("restyle"));
}

// OK stores what the controls show in the dialog's copy and accepts; the
// copy keeps its values until then.
TEST(PrefsDialog, OkStoresTheControlsAndAccepts) {
  KMO_Prefs_Dialog dialog(nullptr);
  // A value set before the opening must reach the slider; 200 is not the default 64, so a control
  // that was not loaded would be noticed.
  dialog.prefs.ints[pref_key::BackgroundTone] = 200;
  int shown = -1, kept = -1;
  const int result = execWith(dialog, [&] {
    auto* slider = dialog.page<KMO_PrefsPageInterface>()->sliderBackgroundTone;
    shown = slider->value();
    slider->setValue(90);
    // Read after the slider moved to 90 and before OK: the copy must still hold 200.
    kept = dialog.prefs.ints.value(pref_key::BackgroundTone);
    press(dialog, QDialogButtonBox::Ok);
  });
  EXPECT_EQ(shown, 200);
  EXPECT_EQ(kept, 200);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.prefs.ints.value(pref_key::BackgroundTone), 90);
}

TEST(PrefsDialog, AnInterfaceSliderReportsOnlyOnRelease) {
  KMO_Prefs_Dialog dialog(nullptr);
  // The spy listens from before the opening, so the count of 0 taken during the drag also proves
  // that loading the controls announces nothing.
  QSignalSpy spy(&dialog, &KMO_Prefs_Dialog::interfaceChanged);
  QList<int> afterDrag, afterKey;
  int duringDrag = -1;
  execWith(dialog, [&] {
    QSlider* slider = dialog.page<KMO_PrefsPageInterface>()->sliderBackgroundTone;
    // Marks the handle as held, which makes the two value changes after it count as a drag.
    slider->setSliderDown(true);
    slider->setValue(100);
    slider->setValue(120);
    duringDrag = spy.count();
    // Letting go makes the report. It carries the last value, 120, and not the 100 passed on the
    // way.
    slider->setSliderDown(false);
    afterDrag = spy.last().at(0).value<QList<int>>();
    // A single step, as from a key, has no drag to wait for: 120 becomes 121 and is reported at
    // once.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    afterKey = spy.last().at(0).value<QList<int>>();
    dialog.reject();
  });
  EXPECT_EQ(duringDrag, 0);
  EXPECT_EQ(afterDrag.size(), 9);
  EXPECT_EQ(afterDrag.value(0), 120);
  EXPECT_EQ(afterKey.value(0), 121);
  // Closed, the dialog's controls announce nothing.
  const int count = spy.count();
  // The dialog has been rejected by now, so even a changed combo box must leave the count as it
  // was.
  dialog.page<KMO_PrefsPageInterface>()->comboInterfaceColor->setCurrentIndex(5);
  EXPECT_EQ(spy.count(), count);
}

// Each opening styles the dialog for the dialogs font stored, though the
// font box itself loads without announcing its choice.
TEST(PrefsDialog, EachOpeningTakesTheStoredDialogsFont) {
  KMO_Prefs_Dialog dialog(nullptr);
  // One dialog is opened twice with different fonts, so the second pass fails if the style of the
  // first is kept.
  for (int font : {5, 2}) {
    SCOPED_TRACE(font);
    dialog.prefs.ints[pref_key::DialogsFont] = font;
    QString sheet;
    int index = -1, listWidth = -1;
    // The values are taken while the dialog is open, because it takes the font at its opening.
    execWith(dialog, [&] {
      sheet = dialog.styleSheet();
      index = dialog.dialogsFontIndex();
      listWidth = dialog.sectionList->minimumWidth();
      dialog.reject();
    });
    EXPECT_EQ(index, font);
    EXPECT_FALSE(sheet.isEmpty());
    EXPECT_EQ(sheet, dialog.dialogStyleFor(font));
    EXPECT_EQ(listWidth, dialog.sectionListWidth());
  }
  // Without this the comparison in the loop would also hold for a style that ignores the font.
  EXPECT_NE(dialog.dialogStyleFor(5), dialog.dialogStyleFor(2));
}

TEST(PrefsDialog, TheLongestSectionTitleFitsBesideTheScrollBar) {
  KMO_Prefs_Dialog dialog(nullptr);
  int width = 0, needed = 0;
  execWith(dialog, [&] {
    QListWidget* list = dialog.sectionList;
    // The viewport's width leaves out the frame and a vertical scroll bar that takes up room, and
    // it is read inside the open dialog because the layout gives the list its real size only then.
    width = list->viewport()->width();
    // The size hint of the column is the width its widest row needs.
    needed = list->sizeHintForColumn(0);
    dialog.reject();
  });
  EXPECT_GE(width, needed);
}

TEST(PrefsDialog, RestoreDefaultsKeepsItsKeySetAndSetsTheSearchDate) {
  KMO_Prefs_Dialog dialog(nullptr);
  KMO_Prefs& p = dialog.prefs;
  // What follows is set away from the defaults in two groups: settings that must survive the
  // reset, and the update frequency and debug log, which must not.
  p.strings[pref_key::GlobalTrashFolderName] = "/trash";
  p.strings[pref_key::p_ThumbnailDatabasePath] = "/db";
  p.strings[external_program_key(3)] = "/usr/bin/editor";
  p.strings[external_program_custom_label_string_key(3)] = "Edit";
  p.ints[pref_key::ExternalProgBatchSupport3] = 0;
  // The colour management rows are kept together: the profile's path and the two integer choices
  // below.
  p.strings[pref_key::CMManualProfilePath] = "/icc/display.icc";
  p.strings[pref_key::StartupFolder] = "/photos";
  p.ints[pref_key::ColorManagement] = 0;
  p.ints[pref_key::CMDefaultProfile] = 0;
  p.ints[pref_key::ExtraDebug] = 3;
  p.ints[pref_key::UpdatesCheckFrequency] = 0;
  p.ints[pref_key::DebugLog] = 2;
  // The last slot is filled to test the upper end of the range; slot 3 above stands for the
  // middle.
  p.strings[external_program_key(10)] = "/usr/bin/last";
  dialog.defaults();
  // The program slots run from 1 to 10: the last is kept, none before the first comes in.
  EXPECT_EQ(p.strings.value("ExternalProg10"), "/usr/bin/last");
  EXPECT_FALSE(p.strings.contains("ExternalProg0"));
  EXPECT_FALSE(p.strings.contains("ExternalProgCustomLabelString0"));
  EXPECT_FALSE(p.ints.contains("ExternalProgBatchSupport0"));
  EXPECT_EQ(p.strings[pref_key::GlobalTrashFolderName], "/trash");
  EXPECT_EQ(p.strings[pref_key::p_ThumbnailDatabasePath], "/db");
  EXPECT_EQ(p.strings["ExternalProg3"], "/usr/bin/editor");
  EXPECT_EQ(p.strings["ExternalProgCustomLabelString3"], "Edit");
  EXPECT_EQ(p.ints[pref_key::ExternalProgBatchSupport3], 0);
  EXPECT_EQ(p.strings[pref_key::CMManualProfilePath], "/icc/display.icc");
  EXPECT_EQ(p.strings[pref_key::StartupFolder], "/photos");
  EXPECT_EQ(p.ints[pref_key::ColorManagement], 0);
  EXPECT_EQ(p.ints[pref_key::CMDefaultProfile], 0);
  EXPECT_EQ(p.ints[pref_key::ExtraDebug], 3);
  // These two are reset and not kept: the frequency goes from 0 to 3 and the debug log from 2 to
  // 0.
  EXPECT_EQ(p.ints[pref_key::UpdatesCheckFrequency], 3);
  EXPECT_EQ(p.ints[pref_key::DebugLog], 0);
  // The search date is neither kept nor a fixed default: the reset stores today as a Julian day
  // number.
  EXPECT_EQ(p.ints[pref_key::ProgramsSearchDate], QDate::currentDate().toJulianDay());
}

TEST(PrefsDialog, MemoryAndRendererDependentDefaults) {
  struct Case {
    qint64 memoryMiB;
    const char* renderer;
    int aloneModes, resampleMode, downsampleMode, limit;
  };
  // The two rows change memory and renderer together. With 16 GiB and a hardware renderer the
  // expected values are 1, 2, 3 and 100; with 8 GiB and a software one 0, 1, 1 and 50.
  for (const Case& c : {Case{16 * 1024, "AMD Radeon Pro", 1, 2, 3, 100}, Case{8 * 1024, "llvmpipe", 0, 1, 1, 50}}) {
    KMO_Prefs_Dialog dialog(nullptr);
    // Starts from the host's facts and changes the memory alone, so threads and cores stay those
    // of the machine running the test.
    KMO_PrefsMachine m = dialog.machineFacts();
    m.memoryMiB = c.memoryMiB;
    dialog.setMachine(m);
    // Memory and renderer have to be known before defaults(), which picks its values from them.
    dialog.setGraphicsCaps(0, true, c.renderer);
    dialog.defaults();
    for (const char* key : {"AloneJpegOpenMode", "AlonePNGOpenMode", "AloneTIFFOpenMode"})
      EXPECT_EQ(dialog.prefs.ints[key], c.aloneModes) << key << " " << c.memoryMiB;
    EXPECT_EQ(dialog.prefs.ints[pref_key::ResampleMode], c.resampleMode);
    EXPECT_EQ(dialog.prefs.ints[pref_key::DownsampleMode], c.downsampleMode);
    EXPECT_EQ(dialog.prefs.ints[pref_key::ResampleAdvancedLimit], c.limit);
    KMO_Prefs expected;
    // The cache size also follows the host's remaining facts, so the expected number is computed
    // by the same rules instead of being written down here.
    KMO_Prefs::applyMachineRules(expected.ints, {c.memoryMiB, m.idealThreads, m.physCores, m.logCores});
    EXPECT_EQ(dialog.prefs.ints[pref_key::RawCacheSize2], expected.ints[pref_key::RawCacheSize2]);
  }
}

// Restore Defaults against golden/layouts/restore-defaults.txt: every
// setting moved off its default first, then each one's fate: kept as it
// was, back to its default, or given a value of the machine's or the day's
// ("other"). A setting dropped from or added to those kept changes the file.
TEST(PrefsDialog, RestoreDefaultsKeepsExactlyTheSettingsItKeeps) {
  KMO_Prefs_Dialog dialog(nullptr);
  // Fixed facts make the reset give the same values on every computer, which the stored file
  // depends on.
  KMO_PrefsMachine m;
  m.memoryMiB = 16 * 1024;
  m.idealThreads = 8;
  m.physCores = 4;
  m.logCores = 8;
  m.sse41 = true;
  dialog.setMachine(m);
  dialog.setGraphicsCaps(0, true, "llvmpipe");
  KMO_Prefs defaults;
  // The reference defaults take the same machine rules; without them settings that follow the
  // machine would be listed as "other".
  KMO_Prefs::applyMachineRules(defaults.ints, {m.memoryMiB, m.idealThreads, m.physCores, m.logCores});
  KMO_Prefs& p = dialog.prefs;
  p.ints = defaults.ints;
  p.floats = defaults.floats;
  p.strings = defaults.strings;
  // Every number is shifted and every text replaced by one naming its own key, so a kept value and
  // a reset one cannot be confused. A default of 1 becomes 8: finding 8 afterwards means kept,
  // finding 1 means reset.
  for (auto it = p.ints.begin(); it != p.ints.end(); ++it) *it += 7;
  for (auto it = p.floats.begin(); it != p.floats.end(); ++it) *it += 0.5f;
  for (auto it = p.strings.begin(); it != p.strings.end(); ++it) *it = QStringLiteral("moved ") + it.key();
  // The copy must be made before defaults(), since the fate of a setting is told by comparing with
  // its moved value.
  const KMO_Prefs moved = p;
  dialog.defaults();

  QString made;
  // Kept is tested first, then reset; a value matching neither, such as the search date set to
  // today, is "other".
  auto fate = [](bool kept, bool reset) { return kept ? "kept" : reset ? "default" : "other"; };
  made += "== ints\n";
  for (auto it = moved.ints.cbegin(); it != moved.ints.cend(); ++it)
    made += QStringLiteral("%1 %2\n").arg(it.key(), fate(p.ints.value(it.key()) == it.value(),
                                                       p.ints.value(it.key()) == defaults.ints.value(it.key())));
  made += "== floats\n";
  for (auto it = moved.floats.cbegin(); it != moved.floats.cend(); ++it)
    made += QStringLiteral("%1 %2\n").arg(it.key(), fate(p.floats.value(it.key()) == it.value(),
                                                       p.floats.value(it.key()) == defaults.floats.value(it.key())));
  made += "== strings\n";
  for (auto it = moved.strings.cbegin(); it != moved.strings.cend(); ++it)
    made += QStringLiteral("%1 %2\n").arg(it.key(), fate(p.strings.value(it.key()) == it.value(),
                                                       p.strings.value(it.key()) == defaults.strings.value(it.key())));
  kmo::test::expectTextMatchesGolden(made, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), QStringLiteral("restore-defaults"));

  // Beside the file: the lists the dialog names are kept, as are the
  // external programs and the colour management.
  for (const QString& key : KMO_Prefs_Dialog::keptOnResetKeys)
    if (moved.ints.contains(key)) EXPECT_EQ(p.ints.value(key), moved.ints.value(key)) << key.toStdString();
  // The program slots and colour management are checked by name, because the loop covers only
  // integer rows of the named list.
  EXPECT_EQ(p.strings.value("ExternalProg3"), moved.strings.value("ExternalProg3"));
  EXPECT_EQ(p.ints.value(pref_key::ColorManagement), moved.ints.value(pref_key::ColorManagement));
  EXPECT_EQ(p.ints.value(pref_key::ResampleMode), 1) << "a poor renderer's default";
}

// A machine whose facts are not known counts as one thread on one core
// without memory to spare, vector instructions or half floats.
TEST(PrefsDialog, AMachineOfUnknownFactsGetsTheDefaultsOfTheSmallestOne) {
  KMO_Prefs_Dialog dialog(nullptr);
  // An empty set of facts stands for a machine about which nothing could be found out.
  dialog.setMachine(KMO_PrefsMachine{});
  // A hardware renderer is named on purpose: GPU processing staying at 0 below must then come from
  // the processor's missing half floats.
  dialog.setGraphicsCaps(0, true, "AMD Radeon Pro");
  dialog.defaults();
  const QMap<QString, qint32>& ints = dialog.prefs.ints;
  // Unknown thread and core counts end at 1 and not 0, so prefetching always keeps a worker.
  EXPECT_EQ(ints.value(pref_key::ThumbnailPrefetchThreads2), 1);
  EXPECT_EQ(ints.value(pref_key::PrefetchDepth2), 1);
  EXPECT_EQ(ints.value(pref_key::ParallelPrefetchGeneric), 1);
  EXPECT_EQ(ints.value(pref_key::ParallelPrefetchGenericExtendTo), 1);
  EXPECT_EQ(ints.value(pref_key::RawCacheSize2), 12);
  EXPECT_EQ(ints.value(pref_key::HighSpeedXTrans), 1);
  EXPECT_EQ(ints.value(pref_key::GPUProcessing2), 0);
  EXPECT_EQ(ints.value(pref_key::AloneJpegOpenMode), 0);
}

// Restore Defaults brings back exactly the settings a fresh start has: it
// adds none of its own (a kept path row is no number), keeps every kept
// row in its own kind, and forgets the per-volume settings.
TEST(PrefsDialog, RestoreDefaultsGivesTheFreshSettingsAndForgetsTheVolumes) {
  KMO_Prefs_Dialog dialog(nullptr);
  KMO_Prefs& p = dialog.prefs;
  KMO_VolumeSettings volume;
  volume.volume = QStringLiteral("/media/card");
  volume.override = true;
  // The volume entry is filled with an override in force, so the reset has something real to
  // forget.
  volume.filePrefetch = 4;
  p.volumeSettings = {volume};
  p.strings[pref_key::StartupFolder] = QStringLiteral("/photos");
  p.strings[pref_key::CMManualProfilePath] = QStringLiteral("/icc/display.icc");
  dialog.defaults();
  const KMO_Prefs fresh;
  // Unlike the kept paths below, the per-volume list has to be empty afterwards.
  EXPECT_TRUE(p.volumeSettings.isEmpty());
  // Compares the key sets and not the values: a text setting copied through the number map would
  // show up as an additional key.
  EXPECT_EQ(p.floats.keys(), fresh.floats.keys());
  for (const QString& key : dialog.bindingTable().keptOnReset()) {
    SCOPED_TRACE(key.toStdString());
    // Fails when a kept key turns up among the floats although a fresh start has no such float.
    EXPECT_FALSE(p.floats.contains(key) && !fresh.floats.contains(key));
  }
  EXPECT_EQ(p.strings.value(pref_key::StartupFolder), QStringLiteral("/photos"));
  EXPECT_EQ(p.strings.value(pref_key::CMManualProfilePath), QStringLiteral("/icc/display.icc"));
}

// The dialog opens with this machine's facts: its memory, threads, cores
// and the processor's instructions.
TEST(PrefsDialog, OpensWithTheHostsFacts) {
  // The program detects the processor at start.
  kmo_detect_cpu();
  // A second detection, made here directly, gives the values the host's facts are compared with.
  FeatureDetector::cpu_x86 f;
  f.detect_host();
  const KMO_PrefsMachine host = KMO_PrefsMachine::host();
  EXPECT_EQ(host.memoryMiB, KMO_Prefs::systemMemory());
  EXPECT_EQ(host.idealThreads, QThread::idealThreadCount());
  EXPECT_EQ(host.physCores, KMO_Prefs::physCores());
  EXPECT_EQ(host.logCores, KMO_Prefs::logCores());
  // AVX needs both the processor and the operating system, which has to save the wider registers;
  // one flag alone is not enough.
  EXPECT_EQ(host.avx, f.HW_AVX && f.OS_AVX);
  EXPECT_EQ(host.sse41, bool(f.HW_SSE41));
  // Half floats count only together with SSE4.1 and with AVX as decided above, so a processor flag
  // alone leaves this false.
  EXPECT_EQ(host.f16c, f.HW_FC16 && f.HW_SSE41 && host.avx);
  EXPECT_GE(host.physCores, 1);
  // A core runs at least one thread, so the logical count can never be the smaller one.
  EXPECT_GE(host.logCores, host.physCores);
  KMO_Prefs_Dialog dialog(nullptr);
  const KMO_PrefsMachine m = dialog.machineFacts();
  // Each fact is compared on its own, so two facts of the same type that changed places are caught
  // unless their values happen to match.
  EXPECT_EQ(m.memoryMiB, host.memoryMiB);
  EXPECT_EQ(m.idealThreads, host.idealThreads);
  EXPECT_EQ(m.physCores, host.physCores);
  EXPECT_EQ(m.logCores, host.logCores);
  EXPECT_EQ(m.avx, host.avx);
  EXPECT_EQ(m.sse41, host.sse41);
  EXPECT_EQ(m.f16c, host.f16c);
}

// The prefetch threads' defaults follow the physical and logical cores and
// the threads the dialog was given, each fact in its own place.
TEST(PrefsDialog, CoreDependentDefaults) {
  // The first three members are the facts given to the dialog, the rest the defaults they must
  // lead to; `network` and `fetch` are each expected for the network and the removable setting
  // alike.
  struct Case {
    int physCores, logCores, threads;
    int generic, extendTo, network, thumbnails, fetch;
  };
  // In these rows `extendTo` is half the logical cores, held down by the threads: 34 gives 17, cut
  // to 16, and 10 gives 5, cut to 3. `generic` is half the physical cores rounded down, 17 to 8
  // and 9 to 4, but 4 cores give 1. `thumbnails` follows the threads up to 8.
  const Case cases[] = {
      {17, 34, 16, 8, 16, 2, 8, 4},
      {9, 12, 16, 4, 6, 2, 8, 4},
      {5, 10, 3, 2, 3, 2, 3, 1},
      {4, 8, 16, 1, 4, 1, 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.physCores << " " << c.logCores << " " << c.threads);
    KMO_Prefs_Dialog dialog(nullptr);
    KMO_PrefsMachine m = dialog.machineFacts();
    // Memory is the same for each row, so the differences come from cores and threads alone.
    m.memoryMiB = 32 * 1024;
    m.physCores = c.physCores;
    m.logCores = c.logCores;
    m.idealThreads = c.threads;
    dialog.setMachine(m);
    dialog.defaults();
    const QMap<QString, qint32>& ints = dialog.prefs.ints;
    EXPECT_EQ(ints.value(pref_key::ParallelPrefetchGeneric), c.generic);
    EXPECT_EQ(ints.value(pref_key::ParallelPrefetchGenericExtendTo), c.extendTo);
    EXPECT_EQ(ints.value(pref_key::ParallelPrefetchNetworkValue), c.network);
    EXPECT_EQ(ints.value(pref_key::ParallelPrefetchRemovableValue), c.network);
    EXPECT_EQ(ints.value(pref_key::ThumbnailPrefetchThreads2), c.thumbnails);
    EXPECT_EQ(ints.value(pref_key::MetadataFetchNetworkValue), c.fetch);
    EXPECT_EQ(ints.value(pref_key::MetadataFetchRemovableValue), c.fetch);
  }
}

// The fast X-Trans path and GPU processing start on by the processor's
// instructions, its threads and the renderer.
TEST(PrefsDialog, ProcessorAndRendererDependentDefaults) {
  struct Case {
    bool avx, sse41, f16c;
    int threads;
    const char* renderer;
    int xtrans, gpu;
  };
  // SSE4.1 without AVX turns the fast X-Trans path off with 4 threads but not with 3, while the
  // AVX row has it off with just 2. GPU processing is 1 where half floats meet a hardware
  // renderer: the llvmpipe row has half floats and still gets 0, and so does the Iris row without
  // them.
  const Case cases[] = {
      {true, false, true, 2, "NVidia GeForce", 0, 1},  {false, true, true, 4, "AMD Radeon", 0, 1},
      {false, true, false, 3, "AMD Radeon", 1, 0},     {false, false, true, 16, "llvmpipe", 1, 0},
      {true, true, false, 8, "Intel Iris Xe", 0, 0},   {false, false, true, 8, "Intel Iris Xe", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.avx << c.sse41 << c.f16c << " " << c.threads << " " << c.renderer);
    KMO_Prefs_Dialog dialog(nullptr);
    // Only the three instruction flags and the threads are replaced; the other facts stay the
    // host's.
    KMO_PrefsMachine m = dialog.machineFacts();
    m.avx = c.avx;
    m.sse41 = c.sse41;
    m.f16c = c.f16c;
    m.idealThreads = c.threads;
    dialog.setMachine(m);
    dialog.setGraphicsCaps(0, true, c.renderer);
    dialog.defaults();
    EXPECT_EQ(dialog.prefs.ints[pref_key::HighSpeedXTrans], c.xtrans);
    EXPECT_EQ(dialog.prefs.ints[pref_key::GPUProcessing2], c.gpu);
  }
}

// With a larger dialog font chosen the warning wears the dialogs' style of
// that font and its text is made wide enough for it.
TEST(PrefsDialog, TheXMPWriteWarningTakesTheChosenDialogFont) {
  KMO_Prefs_Dialog dialog(nullptr);
  // The dialog is not opened here, so its controls are set up by hand before the font box is used.
  dialog.initControls();
  QComboBox* fonts = dialog.page<KMO_PrefsPageInterface>()->comboDialogsFont;
  ASSERT_NE(fonts, nullptr);
  ASSERT_GT(fonts->count(), 2);
  // The plain font, the first larger one and another.
  for (const int index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    // The warning must follow the choice in the box, although it has not been stored with OK.
    fonts->setCurrentIndex(index);
    QString sheet;
    int labelWidth = -1;
    // Queued before the warning is called, because that call blocks in the message box's own loop
    // until a button is clicked.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      sheet = box->styleSheet();
      // Qt gives the text label of a message box this object name. When it is not found the width
      // stays -1 and both width checks fail.
      if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) labelWidth = label->minimumWidth();
      box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(dialog.JPEGWarnMesssage(), QMessageBox::Cancel);
    // The plain font at index 0 leaves the box without a style sheet of its own.
    EXPECT_EQ(sheet, index > 0 ? dialog.dialogStyleFor(index) : QString());
    // The size is raised to at least 1 because QFont does not accept a point size of 0 or less.
    const QFontMetrics metrics(QFont(kmo_interface_font_family(), std::max(dialog.prefs.dialogsFont(index), 1)));
    // The text is to hold 55 capital W of the chosen font: with a W of 12 pixels that makes 660.
    if (index > 0) EXPECT_EQ(labelWidth, 55 * metrics.horizontalAdvance(QLatin1Char('W')));
    else EXPECT_GT(labelWidth, 0);
  }
}

TEST(PrefsDialog, TheXMPWriteWarningAnsweredCancelReturnsCancel) {
  KMO_Prefs_Dialog dialog(nullptr);
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "Yes, use it");
    // Cancel is the default button, so pressing Enter without reading does not switch the writing
    // on.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_EQ(dialog.JPEGWarnMesssage(), QMessageBox::Cancel);
}

// The five recent lists' keys, in the dialog's order.
const QStringList kRecentListKeys = {"recentFileList", "recentFolderList", "recentCopyFolders", "recentMoveFolders",
                                     "RenameHistoryList"};

// The five recent lists in the store, each holding one folder.
void storeEveryRecentList(KMO_Settings& top) {
  // The keys lie at the top level of the store, without a group. Syncing puts the lists in place
  // before the cleaning function works on them.
  for (const QString& key : kRecentListKeys) top.setValue(key, QStringList{"/a"});
  top.sync();
}

TEST(CleanRecentLists, OnlyTheCheckedListsAreEmptied) {
  KMO_CleanRecentListDialog dialog(nullptr);
  ASSERT_EQ(dialog.boxes().size(), 5);
  EXPECT_EQ(dialog.boxes().at(3)->text(), "Move destinations");
  // The property holds the bit's value and not the row number: row 4 has 1 << 4, which is 16.
  EXPECT_EQ(dialog.boxes().at(4)->property("cbid").toInt(), 16);
  EXPECT_EQ(dialog.status(), 0);
  // The boxes are ticked in reverse on purpose. The status adds up to 8 + 1 = 9, and the lists are
  // still cleared from the lowest bit up.
  dialog.boxes().at(3)->setChecked(true);
  dialog.boxes().at(0)->setChecked(true);
  EXPECT_EQ(dialog.status(), 9);

  KMO_Settings top;
  storeEveryRecentList(top);
  QList<int> cleared;
  // The callback is told the bit of each emptied list, so the running program can drop its own
  // copy of it.
  kmo_clean_recent_lists(dialog.status(), [&](int bit) { cleared << bit; });
  EXPECT_EQ(cleared, (QList<int>{1, 8}));
  top.sync();
  EXPECT_EQ(top.value("recentFileList").toStringList(), QStringList{});
  EXPECT_EQ(top.value("recentMoveFolders").toStringList(), QStringList{});
  // The lists that were not ticked must still hold the folder stored above.
  EXPECT_EQ(top.value("recentCopyFolders").toStringList(), QStringList{"/a"});
  EXPECT_EQ(top.value("RenameHistoryList").toStringList(), QStringList{"/a"});
}

// The dialog shows its hint, one box per list in order, each standing for
// its own bit, and the OK and Cancel buttons, all laid out.
TEST(CleanRecentLists, TheDialogLaysOutOneBoxPerListAndItsButtons) {
  KMO_CleanRecentListDialog dialog(nullptr);
  const QStringList unplaced = kmo::test::unplacedWidgets(&dialog);
  EXPECT_TRUE(unplaced.isEmpty()) << qPrintable(unplaced.join("; "));
  EXPECT_EQ(dialog.windowTitle(), "Clean recently used files/folders lists");
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
  const char* const names[] = {"Recently opened files", "Recently visited folders", "Copy destinations",
                               "Move destinations", "Rename history"};
  ASSERT_EQ(dialog.boxes().size(), 5);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(dialog.boxes().at(k)->text(), QLatin1String(names[k]));
    EXPECT_EQ(dialog.boxes().at(k)->property("cbid").toInt(), 1 << k);
    // Ticks one box and clears the others, so the status must be that box's bit alone; for k = 2
    // it is 4.
    for (QCheckBox* box : dialog.boxes()) box->setChecked(box == dialog.boxes().at(k));
    EXPECT_EQ(dialog.status(), 1 << k);
  }
  for (QCheckBox* box : dialog.boxes()) box->setChecked(true);
  // The five bits together: 1 + 2 + 4 + 8 + 16 = 31.
  EXPECT_EQ(dialog.status(), 31);
  ASSERT_NE(dialog.buttons(), nullptr);
  // The hint first, then the boxes in order, the buttons last.
  const QLayout* layout = static_cast<QWidget&>(dialog).layout();
  ASSERT_NE(layout, nullptr);
  // Place 0 belongs to the hint, so box k lies at k + 1 and the buttons follow at 6, which makes 7
  // entries.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(layout->indexOf(dialog.boxes().at(k)), k + 1) << k;
  EXPECT_EQ(layout->indexOf(dialog.buttons()), 6);
  EXPECT_EQ(layout->count(), 7);
  EXPECT_NE(dialog.buttons()->button(QDialogButtonBox::Ok), nullptr);
  EXPECT_NE(dialog.buttons()->button(QDialogButtonBox::Cancel), nullptr);
}

// Every list chosen is emptied in the store and in the running program,
// in order.
TEST(CleanRecentLists, EveryChosenListIsEmptied) {
  KMO_Settings top;
  storeEveryRecentList(top);
  QList<int> cleared;
  // 31 has the five bits set, so the callback must come five times, from the lowest bit to the
  // highest.
  kmo_clean_recent_lists(31, [&](int bit) { cleared << bit; });
  EXPECT_EQ(cleared, (QList<int>{1, 2, 4, 8, 16}));
  top.sync();
  for (const QString& key : kRecentListKeys)
    EXPECT_EQ(top.value(key).toStringList(), QStringList{}) << key.toStdString();
  // One list alone: the last.
  for (const QString& key : kRecentListKeys) top.setValue(key, QStringList{"/b"});
  // The lists now hold another folder than at first, so what is read at the end cannot be left
  // from the first round.
  top.sync();
  cleared.clear();
  // 16 tests the highest bit without the lower ones; the folder list has to keep its new entry.
  kmo_clean_recent_lists(16, [&](int bit) { cleared << bit; });
  EXPECT_EQ(cleared, (QList<int>{16}));
  top.sync();
  EXPECT_EQ(top.value("RenameHistoryList").toStringList(), QStringList{});
  EXPECT_EQ(top.value("recentFolderList").toStringList(), QStringList{"/b"});
}

TEST(CleanRecentLists, NothingCheckedLeavesTheSettingsFileUntouched) {
  QString file;
  {
    // The settings object lives in its own block, so it is gone before the file is removed and
    // cannot write it again.
    KMO_Settings top;
    top.clear();
    top.sync();
    file = top.fileName();
  }
  QFile::remove(file);
  bool called = false;
  // An empty choice must return without writing: the file's absence afterwards proves it, and the
  // flag shows that the program was told nothing.
  kmo_clean_recent_lists(0, [&](int) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_FALSE(QFile::exists(file));
}

TEST(CleanRecentLists, OnlyTheAcceptButtonAccepts) {
  KMO_CleanRecentListDialog dialog(nullptr);
  QTimer::singleShot(0, [&] { dialog.buttons()->button(QDialogButtonBox::Ok)->click(); });
  // The same dialog runs twice, first accepted and then cancelled, so the second result cannot be
  // one left from the first.
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  QTimer::singleShot(0, [&] { dialog.buttons()->button(QDialogButtonBox::Cancel)->click(); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

}  // namespace
