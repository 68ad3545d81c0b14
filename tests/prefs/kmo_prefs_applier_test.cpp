/*
 * Runs the preferences applier against a recording port in place of the real window and dialog,
 * and checks which requests come out and which values stay. A test sets the window's preferences,
 * gives the port an answer that edits the dialog's copy and returns 1 to accept or 0 to cancel,
 * then calls run(). What follows the dialog is read through afterDialog(), what precedes it from
 * the calls before "exec". Two tests also go through the settings file and clear it first, because
 * it outlives a test. The last test calls prefsParLimits() directly, without a port.
 */
#include "prefs/base/kmo_prefs_applier.h"

#include <QFile>
#include <QSettings>
#include <QThread>
#include <gtest/gtest.h>

#include "prefs/base/prefs_par_limits.h"
#include "tests/prefs/recording_applier_port.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"

namespace {

// Emptying and syncing come before the removal: a change still pending in the settings object
// would be written when it is destroyed and bring the file back.
void removeSettingsFile() {
  KMO_Settings s;
  s.clear();
  s.sync();
  QFile::remove(s.fileName());
}

TEST(PrefsApplier, OpensTheDialogAfterLeavingBrowseModesAndKeepsTheSectionForMinusOne) {
  RecordingPort port;
  port.window.ints[pref_key::SimpleFoldersHandling] = 1;
  port.answer = [](RecordingPort&) { return 0; };
  KMO_PrefsApplier(port).run(-1);
  // Takes the calls in front of "exec". The section -1 asks for no particular page, so no
  // "section" request may be among them.
  const QStringList before = port.calls.mid(0, port.calls.indexOf("exec"));
  EXPECT_EQ(before, (QStringList{"hotfolderOff 1", "slideshowOff 1", "profileName", "closeManualWB", "enableHideAll",
                                 "graphicsMode 7", "typeColumn 0"}));
  // The volume table's editors are bounded by the limits of these preferences.
  const QMap<int, int> limits = prefsParLimits(port.window);
  EXPECT_EQ(port.table.data(QModelIndex(), KMO_Prefix_list::MaxFilePrefetchRole).toInt(), limits.value(7));
  EXPECT_EQ(port.table.data(QModelIndex(), KMO_Prefix_list::MaxThumbPrefetchRole).toInt(), limits.value(8));
  port.calls.clear();
  KMO_PrefsApplier(port).run(20);
  EXPECT_TRUE(port.calls.contains("section 20"));
}

TEST(PrefsApplier, OkWithoutChangesSavesAndReopensNothing) {
  removeSettingsFile();
  RecordingPort port;
  // Three settings are pinned because they cause requests even without an edit: colour management
  // when it is 0, and the two start checks.
  port.window.ints[pref_key::ColorManagement] = 1;
  port.window.ints[pref_key::ExtProgCheckStart] = 0;
  port.window.ints[pref_key::GlobalFoldersCheckStart] = 0;
  KMO_PrefsApplier(port).run(-1);
  EXPECT_EQ(port.afterDialog(), QStringList{});
  // Reads the value back through a second settings object, which shows that accepting saves even
  // when nothing was edited.
  KMO_Settings prefsGroup("Prefs");
  EXPECT_EQ(prefsGroup.value(pref_key::ColorManagement).toInt(), 1);
}

TEST(PrefsApplier, FollowUpWorkOfTheFinish) {
  // One edit with the requests it must cause, in order. `loaded` tells whether an image is open:
  // the OE linearity limit reopens the file with one and only flushes without.
  struct Case {
    const char* name;
    std::function<void(RecordingPort&)> change;
    bool loaded;
    QStringList expected;
  };
  // Builds an edit for one integer key. It captures by value because the returned function is
  // called after these arguments are gone.
  const auto setDialog = [](const char* key, qint32 v) {
    return [key, v](RecordingPort& p) { p.dialog.ints[pref_key_t(key)] = v; };
  };
  const auto setDialogText = [](const char* key, const char* v) {
    return [key, v](RecordingPort& p) { p.dialog.strings[pref_key_t(key)] = QString::fromLatin1(v); };
  };
  const Case cases[] = {
      {"excluded extensions flush the raw cache and reload the folder",
       setDialogText("ExcludeExtFromBrowsing", "dng"), true, {"flushRawCache", "reloadFolder"}},
      {"additional raw extensions flush the raw cache and reload the folder",
       setDialogText("AdditionalRawExts", "xyz"), false, {"flushRawCache", "reloadFolder"}},
      {"a sharpening amount redisplays the image", setDialog("OnScreenUSMAmount", 77), true,
       {"redisplay", "forceRefresh", "updateAll"}},
      {"FPMode alone reopens the selected file", setDialog("FPMode", 2), true,
       {"open /photos/a.cr2", "forceRefresh", "updateAll"}},
      {"OE linearity limit reopens the current file", setDialog("OEUseLinearityLimit", 1), true,
       {"flushRawCache", "reopenCurrent"}},
      {"OE linearity limit without an image only flushes", setDialog("OEUseLinearityLimit", 1), false,
       {"flushRawCache"}},
      {"WB show mode refreshes the bar", setDialog("WBShowMode", 3), true, {"refreshWBBar"}},
  };
  for (const Case& c : cases) {
    // A fresh port for each row keeps one case's calls and edits out of the next.
    RecordingPort port;
    port.window.ints[pref_key::ExtProgCheckStart] = 0;
    port.window.ints[pref_key::GlobalFoldersCheckStart] = 0;
    // The limit starts at 0 so that the cases setting it to 1 are real changes.
    port.window.ints[pref_key::OEUseLinearityLimit] = 0;
    port.window.ints[pref_key::OnScreenUSMEnable] = 1;
    port.loaded = c.loaded;
    port.answer = [&c](RecordingPort& p) {
      c.change(p);
      return 1;
    };
    KMO_PrefsApplier(port).run(-1);
    EXPECT_EQ(port.afterDialog(), c.expected) << c.name;
  }
}

TEST(PrefsApplier, ASelectedPathShorterThanTwoCharactersIsNotOpened) {
  RecordingPort port;
  // One character is just below the limit of two, so the run must leave out the "open" request
  // that the longer path gets in the table above.
  port.selected = "x";
  port.window.ints[pref_key::ExtProgCheckStart] = 0;
  port.window.ints[pref_key::GlobalFoldersCheckStart] = 0;
  port.answer = [](RecordingPort& p) {
    p.dialog.ints[pref_key::ResampleMode] = 0;
    return 1;
  };
  KMO_PrefsApplier(port).run(-1);
  // The new mode still asks for the forced refresh of the shown image.
  EXPECT_EQ(port.afterDialog(), (QStringList{"forceRefresh", "updateAll"}));
}

TEST(PrefsApplier, LabelStyleChangeResetsTheShortcuts) {
  RecordingPort port;
  port.window.ints[pref_key::ExtProgCheckStart] = 0;
  port.window.ints[pref_key::GlobalFoldersCheckStart] = 0;
  port.answer = [](RecordingPort& p) {
    p.dialog.ints[pref_key::XmpLabelStyle] = 0;
    return 1;
  };
  KMO_PrefsApplier(port).run(-1);
  // A new label style also rewrites the XMP labels: the folder is reloaded.
  EXPECT_EQ(port.afterDialog(), (QStringList{"resetShortcuts", "flushRawCache", "reloadFolder"}));
}

TEST(PrefsApplier, CancelAfterALivePreviewRestoresTheNineInterfaceValues) {
  // Restoring the values and asking for a restyle are separate: the values come back whether or
  // not a preview was marked active, while the restyle depends on the mark.
  for (bool preview : {true, false}) {
    RecordingPort port;
    // The copy is taken before run(), since the answer overwrites the window's own values while
    // the dialog is open.
    KMO_Prefs before = port.window;
    port.answer = [preview](RecordingPort& p) {
      // The live preview writes into the program's preferences.
      for (const interface_preview_key_t& k : interfacePreviewKeys) p.window.ints[k.key] = 1;
      // The mark is shared by the whole program and outlives a run, so the applier has to clear
      // it, or a later cancel would count as previewed too.
      interfacePreviewActive = preview;
      return 0;
    };
    KMO_PrefsApplier(port).run(-1);
    for (const interface_preview_key_t& k : interfacePreviewKeys)
      EXPECT_EQ(port.window.ints[k.key], before.ints[k.key]) << k.key.text().toStdString();
    EXPECT_EQ(port.afterDialog().contains("restyle"), preview);
    EXPECT_FALSE(interfacePreviewActive);
    // The start checks run after a cancel too.
    EXPECT_TRUE(port.afterDialog().contains("checkPrograms"));
    EXPECT_TRUE(port.afterDialog().contains("checkGlobalFolders"));
  }
}

TEST(PrefsApplier, UnsuitableGraphicsDowngradeTheGPUSettingsUnlessOverridden) {
  // Without the override the accepted 1 falls to 0 and the accepted 3 to 1; with it both stay.
  for (int override_ : {0, 1}) {
    RecordingPort port;
    port.unsuitable = true;
    port.answer = [override_](RecordingPort& p) {
      p.dialog.ints[pref_key::GPUProcessing2] = 1;
      p.dialog.ints[pref_key::GpuMemoryUsage] = 3;
      p.dialog.ints[pref_key::GPUCompatibilityOverride] = override_;
      return 1;
    };
    KMO_PrefsApplier(port).run(-1);
    EXPECT_EQ(port.window.ints[pref_key::GPUProcessing2], override_ ? 1 : 0);
    EXPECT_EQ(port.window.ints[pref_key::GpuMemoryUsage], override_ ? 3 : 1);
  }
}

TEST(PrefsApplier, TheAcceptedChangeIsInTheSettingsAfterARestart) {
  removeSettingsFile();
  RecordingPort port;
  port.answer = [](RecordingPort& p) {
    p.dialog.ints[pref_key::WheelDelta] = 350;
    p.dialog.volumeSettings.clear();
    return 1;
  };
  KMO_PrefsApplier(port).run(-1);
  // A second preferences object that loads from the store stands for the restarted program.
  KMO_Prefs restarted;
  restarted.loadPrefs_ex(16 * 1024);
  EXPECT_EQ(restarted.ints[pref_key::WheelDelta], 350);
}

TEST(PrefsParLimits, TheLimitsTable) {
  KMO_Prefs p;
  // The five switches start off, so the first table shows the fallbacks although the values behind
  // the switches are already set.
  for (const char* key : {"ParallelPrefetchGenericExtendEnable", "ParallelPrefetchRemovableLimit",
                          "MetadataFrefetchRemovableLimit", "ParallelPrefetchNetworkLimit", "MetadataFetchNetworkLimit"})
    p.ints[pref_key_t(key)] = 0;
  p.ints[pref_key::ThumbnailPrefetchThreads2] = 6;
  p.ints[pref_key::ParallelPrefetchGeneric] = 2;
  p.ints[pref_key::ParallelPrefetchGenericExtendTo] = 5;
  p.ints[pref_key::PrefetchDepth2] = 2000000;
  p.ints[pref_key::ParallelPrefetchRemovableValue] = 3;
  p.ints[pref_key::MetadataFetchRemovableValue] = 2;
  p.ints[pref_key::ParallelPrefetchNetworkValue] = -5;
  p.ints[pref_key::MetadataFetchNetworkValue] = 1;
  // With the switches off, entry 2 falls back to the generic count 2, entries 4 and 6 to the 6
  // thumbnail threads, and entries 3 and 5 read -1. The depth of 2000000 is cut to 999999.
  const QMap<int, int> none = prefsParLimits(p);
  EXPECT_EQ(none, (QMap<int, int>{{0, 6}, {1, 2}, {2, 2}, {3, -1}, {4, 6}, {5, -1}, {6, 6}, {7, 999999},
                                  {8, QThread::idealThreadCount()}}));

  // Four of the five switches go on. The removable metadata one stays off, so its value 2 must not
  // show in entry 4.
  p.ints[pref_key::ParallelPrefetchGenericExtendEnable] = 1;
  p.ints[pref_key::ParallelPrefetchRemovableLimit] = 1;
  p.ints[pref_key::ParallelPrefetchNetworkLimit] = 1;
  p.ints[pref_key::MetadataFetchNetworkLimit] = 1;
  const QMap<int, int> set = prefsParLimits(p);
  EXPECT_EQ(set[2], 5);
  EXPECT_EQ(set[3], 3);
  EXPECT_EQ(set[4], 6);  // the removable metadata default stays with its own switch
  EXPECT_EQ(set[5], 0);  // a negative value reads as 0
  EXPECT_EQ(set[6], 1);
}

}  // namespace
