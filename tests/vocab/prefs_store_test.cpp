// Loading and saving the preferences through the settings store.
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "tests/vocab/prefs_test_support.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Empties the settings store before and after each test, so no test sees what another one saved.
// The helpers put, stored and storeHas go to the store directly, past KMO_Prefs, which lets a test
// prepare old settings or see what a save really wrote. Preferences live in the group "Prefs"; the
// LastRun entries are reached with an empty group name.
class PrefsStore : public ::testing::Test {
 protected:
  void SetUp() override { clearSettingsStore(); }
  void TearDown() override { clearSettingsStore(); }

  static void put(const char* key, const QVariant& value, const char* group = "Prefs") {
    KMO_Settings s(group);
    s.setValue(QString::fromLatin1(key), value);
  }
  static QVariant stored(const char* key, const char* group = "Prefs") {
    KMO_Settings s(group);
    return s.value(QString::fromLatin1(key));
  }
  static bool storeHas(const char* key, const char* group = "Prefs") {
    KMO_Settings s(group);
    return s.contains(QString::fromLatin1(key));
  }
  // Memory size in MiB, the unit loadPrefs_ex takes.
  static constexpr qint64 k8GiB = 8192;
};

TEST_F(PrefsStore, EmptyStoreKeepsDefaultsAndReportsFirstRun) {
  KMO_Prefs fresh;
  KMO_Prefs prefs;
  // Has to exist before the load, since it captures the lines logged while it lives.
  LogCapture log;
  const quint32 report = prefs.loadPrefs_ex(k8GiB);

  // Bit 0x1 goes with the absent LastRunVersion and is still there on the reload in the next test.
  // The other four bits are gone there, once a save has put the keys in the store.
  EXPECT_EQ(report, 0x1u | 0x400u | 0x8000u | 0x10000u | 0x20000u);
  EXPECT_EQ(prefs.ints, fresh.ints);  // 8 GiB: the alone-file modes stay 0
  EXPECT_EQ(prefs.floats, fresh.floats);
  EXPECT_EQ(prefs.strings.value(pref_key::p_ThumbnailDatabasePath),
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
  // The load itself writes this 0. A run that ends without changing it is then reported by the
  // next load as bit 0x1000.
  EXPECT_TRUE(storeHas("LastRunWasClosed", ""));
  EXPECT_EQ(stored("LastRunWasClosed", "").toInt(), 0);
  EXPECT_TRUE(log.lines().contains("No GPUProcessing2 in settings"));
  EXPECT_TRUE(log.lines().contains("Legacy GL set to default"));
}

TEST_F(PrefsStore, SavingDefaultsAndReloadingGivesEqualMaps) {
  KMO_Prefs saved;
  saved.loadPrefs_ex(k8GiB);
  saved.ints[pref_key::Tab_RecoverJPEGXMPFileDate] = 1;
  saved.strings[pref_key::ExposureAdjustmentRange] = "-5,8";
  saved.savePrefs();

  KMO_Prefs loaded;
  LogCapture log;
  const quint32 report = loaded.loadPrefs_ex(k8GiB);
  EXPECT_EQ(loaded.ints, saved.ints);
  EXPECT_EQ(loaded.floats, saved.floats);
  EXPECT_EQ(loaded.strings, saved.strings);
  // Every key is present now; still no "LastRunVersion", and the first load
  // left "LastRunWasClosed" at 0 as a run that never closed does.
  EXPECT_EQ(report, 0x1u | 0x1000u);
  EXPECT_TRUE(log.lines().contains("Legacy GL set to 1"));
}

TEST_F(PrefsStore, FloatsAreStoredTimesThousandUnderOxsKey) {
  KMO_Prefs prefs;
  prefs.floats[pref_key::AEFixedShift] = -0.3333f;
  prefs.savePrefs();
  EXPECT_EQ(stored("oxs_FocusPeakOpacity").toInt(), 700);
  EXPECT_EQ(stored("oxs_AEFixedShift").toInt(), -333);
  EXPECT_EQ(stored("SavedPrefsVersion").toInt(), 2097297);

  // Looks at the text of the file itself; the line ends on both sides make sure that the whole
  // line matches, not just a part of a longer key or number.
  QFile ini(KMO_Settings().fileName());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(ini.readAll().contains("\noxs_FocusPeakOpacity=700\n"));

  KMO_Prefs back;
  back.loadPrefs_ex(k8GiB);
  EXPECT_EQ(back.floats[pref_key::FocusPeakOpacity], 0.7f);
}

TEST_F(PrefsStore, ScaledFloatWinsOverPlainKeyWhichTheNextSaveRemoves) {
  // With both forms stored, 500 / 1000 = 0.5 beats the plain 0.9. With the plain key alone its
  // value is used, and the save moves it to the scaled key as 900. Both plain keys are gone after
  // that save.
  put("oxs_OeUeOpacity", 500);
  put("OeUeOpacity", 0.9);
  put("UELevel", 0.9);
  KMO_Prefs prefs;
  prefs.loadPrefs_ex(k8GiB);
  EXPECT_EQ(prefs.floats[pref_key::OeUeOpacity], 0.5f);
  EXPECT_EQ(prefs.floats[pref_key::UELevel], 0.9f);
  prefs.savePrefs();
  EXPECT_FALSE(storeHas("OeUeOpacity"));
  EXPECT_FALSE(storeHas("UELevel"));
  EXPECT_EQ(stored("oxs_UELevel").toInt(), 900);
}

TEST_F(PrefsStore, UnconvertibleIntegerLoadsAsZero) {
  // The load takes the stored text and ends up with 0, which is also what QVariant::toInt gives
  // for text that is no number.
  put("ThumbnailBorder", "abc");
  KMO_Prefs prefs;
  prefs.loadPrefs_ex(k8GiB);
  EXPECT_EQ(prefs.ints[pref_key::ThumbnailBorder], 0);
}

TEST_F(PrefsStore, SetIntIgnoresKeysTheTableLacks) {
  KMO_Prefs prefs;
  const auto before = prefs.ints;
  // setInt changes keys already in the map and does not add new ones, so an unknown key cannot
  // reach the store through a later save.
  prefs.setInt(pref_key_t::fromStored(QStringLiteral("NoSuchPreference")), 5);
  EXPECT_EQ(prefs.ints, before);
  prefs.setInt(pref_key::UndoDepth, 7);
  EXPECT_EQ(prefs.ints[pref_key::UndoDepth], 7);
  prefs.savePrefs();
  EXPECT_FALSE(storeHas("NoSuchPreference"));
}

// The version bits depend on ranges with a lower and an upper end: 1 and 1064961 give none,
// 1065000 gives three, 1069060 has lost 0x2000, 2097152 keeps just 0x40000, and 2097153 has none
// left.
TEST_F(PrefsStore, ReportBitsFollowLastRunVersionAndUncleanClose) {
  const struct {
    quint32 lastRun;
    quint32 bits;
  } cases[] = {
      {1, 0}, {1064961, 0}, {1065000, 0x2000 | 0x4000 | 0x40000}, {1069060, 0x4000 | 0x40000},
      {2097152, 0x40000}, {2097153, 0},
  };
  for (const auto& c : cases) {
    // Needed for each case, because the load before it left LastRunWasClosed at 0, which would add
    // 0x1000 to the expected bits.
    clearSettingsStore();
    put("LastRunVersion", c.lastRun, "");
    // With these keys present, the bits that an empty store raises stay out of the result.
    for (const char* key : {"GPUProcessing2", "ResampleMode", "DownsampleMode", "ResampleAdvancedLimit"}) put(key, 1);
    KMO_Prefs prefs;
    EXPECT_EQ(prefs.loadPrefs_ex(k8GiB), c.bits) << c.lastRun;
  }
  put("LastRunWasClosed", 0, "");
  KMO_Prefs prefs;
  EXPECT_EQ(prefs.loadPrefs_ex(k8GiB) & 0x1000u, 0x1000u);
}

// The stored choice 3 becomes 99 when the last run was version 2097280, but stays 3 from 2097281
// on or when no version is stored. Another choice, 7, is left as it is even for the older version.
TEST_F(PrefsStore, OlderDngDecoderChoiceIsConverted) {
  const struct {
    QVariant lastRun;
    int stored;
    int expected;
  } cases[] = {
      {2097280, 3, 99}, {2097280, 7, 7}, {2097281, 3, 3}, {QVariant(), 3, 3},
  };
  for (const auto& c : cases) {
    clearSettingsStore();
    // An invalid QVariant stands for a store without LastRunVersion.
    if (c.lastRun.isValid()) put("LastRunVersion", c.lastRun, "");
    put("UseDNGSDK", c.stored);
    KMO_Prefs prefs;
    prefs.loadPrefs_ex(k8GiB);
    EXPECT_EQ(prefs.ints[pref_key::UseDNGSDK], c.expected) << c.lastRun.toString().toStdString();
    // The converted value is in the store right after the load, without a call to savePrefs.
    EXPECT_EQ(stored("UseDNGSDK").toInt(), c.expected);
  }
}

TEST_F(PrefsStore, AloneFileOpenModesFollowMemoryWhenAbsent) {
  KMO_Prefs big;
  // 15361 MiB is 1 MiB more than 15 GiB. Both loads use the same store, so the zeros of the second
  // also show that the first load did not save the modes it chose from the memory size.
  big.loadPrefs_ex(15361);  // rounds up to 16 GiB
  KMO_Prefs small;
  small.loadPrefs_ex(14336);  // 14 GiB
  for (const char* key : {"AloneJpegOpenMode", "AlonePNGOpenMode", "AloneTIFFOpenMode"}) {
    EXPECT_EQ(big.ints[key], 1) << key;
    EXPECT_EQ(small.ints[key], 0) << key;
  }
  // A stored 0 wins over the memory rule, which would give 1 here.
  put("AlonePNGOpenMode", 0);
  KMO_Prefs kept;
  kept.loadPrefs_ex(15361);
  EXPECT_EQ(kept.ints[pref_key::AlonePNGOpenMode], 0);
}

TEST_F(PrefsStore, OlderSwitchesConvertToTheirNewKeys) {
  // These are old keys, and the load derives the new ones from them. Some results need several
  // inputs: InternalJpegOpenMode depends on the old switch, the file view and the memory size,
  // giving 3 with 16384 MiB and 2 with 8192 MiB.
  put("DNGPreferLargestImage", 5);
  put("DoNotDecodeInternalJpeg", false);
  put("DecodeExternalJpeg", false);
  put("ForcedWindowUpdate", true);
  put("DefaultFileView", 2);
  // The new float is converted rather than copied: 1.5 comes out as 1.25. The old key is removed
  // by the save, not by the load.
  put("AdobeBLEOverrideValue", 1.5);
  put("ToneCurve", 4);
  KMO_Prefs prefs;
  prefs.loadPrefs_ex(16384);
  EXPECT_EQ(prefs.ints[pref_key::DNGUseEnhancedImage], 1);
  EXPECT_EQ(prefs.ints[pref_key::InternalJpegOpenMode], 3);  // view 2 and 16 GiB
  EXPECT_EQ(prefs.ints[pref_key::ExternalJpegOpenMode], 0);
  EXPECT_EQ(prefs.ints[pref_key::WindowRefreshMode], 2);
  EXPECT_EQ(prefs.floats[pref_key::AdobeBLEOverrideValue13], 1.25f);
  prefs.savePrefs();
  EXPECT_FALSE(storeHas("AdobeBLEOverrideValue"));

  // The save above stored the new keys as well; clearing them leaves the second load with nothing
  // but old switches to convert.
  clearSettingsStore();
  put("DoNotDecodeInternalJpeg", false);
  put("DefaultFileView", 2);
  put("DecodeExternalJpeg", true);
  KMO_Prefs other;
  other.loadPrefs_ex(8192);
  EXPECT_EQ(other.ints[pref_key::InternalJpegOpenMode], 2);  // view 2 and 8 GiB
  EXPECT_EQ(other.ints[pref_key::ExternalJpegOpenMode], 1);  // view is not 3
}

TEST_F(PrefsStore, ListedTextsAndExternalProgramsAreTakenWhenStored) {
  put("StartupFolder", "/photos");
  put("ExternalProg3", "/usr/bin/gimp");
  put("ExternalProgCustomLabelString10", "Edit");
  // A key the preferences do not know is not loaded into strings, and the save leaves it in the
  // store untouched.
  put("SomethingElse", "kept");
  // A text with a default of its own, and the first external program.
  put("LocalTrashFolderName", "_Bin");
  put("ExternalProg1", "/opt/tools/first");
  KMO_Prefs prefs;
  prefs.loadPrefs_ex(k8GiB);
  EXPECT_EQ(prefs.strings.value(pref_key::StartupFolder), "/photos");
  EXPECT_EQ(prefs.strings.value("LocalTrashFolderName"), "_Bin");
  EXPECT_EQ(prefs.strings.value("ExternalProg1"), "/opt/tools/first");
  EXPECT_EQ(prefs.strings.value("ExternalProg3"), "/usr/bin/gimp");
  EXPECT_EQ(prefs.strings.value("ExternalProgCustomLabelString10"), "Edit");
  EXPECT_FALSE(prefs.strings.contains("SomethingElse"));
  // A listed text that is not stored has no entry at all, so readers need value() with its
  // fallback or a contains() check.
  EXPECT_FALSE(prefs.strings.contains(pref_key::CMManualProfilePath));
  prefs.savePrefs();
  EXPECT_EQ(stored("SomethingElse").toString(), "kept");
}

TEST_F(PrefsStore, VolumeTableDropsMalformedItemsAndAnEmptiedListIsRemoved) {
  // An item is the volume path in Base64 followed by two numbers, separated by semicolons. Base64
  // has no semicolon in its alphabet, so a path containing one cannot upset the split.
  const QString card = QString::fromLatin1(QByteArray("/media/CARD").toBase64());
  // The second item has a field that is no number and the third has too few fields; each is
  // dropped by itself and the good item survives. The next save then writes the good item alone.
  put("VolumeSpecificSettingsTable", QStringList{card + ";4;2", card + ";x;2", "only;two"});
  KMO_Prefs prefs;
  prefs.loadPrefs_ex(k8GiB);
  ASSERT_EQ(prefs.volumeSettings.size(), 1);
  EXPECT_EQ(prefs.volumeSettings[0].volume, "/media/CARD");
  EXPECT_EQ(prefs.volumeSettings[0].filePrefetch, 4);

  prefs.savePrefs();
  EXPECT_EQ(stored("VolumeSpecificSettingsTable").toStringList(), QStringList{card + ";4;2"});
  // An empty list removes the key instead of leaving the previous items, which the next load would
  // bring back.
  prefs.volumeSettings.clear();
  prefs.savePrefs();
  EXPECT_FALSE(storeHas("VolumeSpecificSettingsTable"));
}

}  // namespace
