// Loading the preferences from the group "Prefs" of the settings store and
// saving them back.
#include <QDebug>
#include <QStandardPaths>

#include "vocab/external_program_keys.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/prefs_default_tables.h"

namespace {

const QString kOxs = QStringLiteral("oxs_");
const QString kVolumeTable = QStringLiteral("VolumeSpecificSettingsTable");

// Version bits of the load report from the top-level "LastRunVersion".
quint32 versionBits(quint32 lastRun) {
  // Zero stands for a missing version as well, because the caller reads the key with 0 as its
  // default.
  if (lastRun == 0) return KMO_Prefs::FirstRun;
  quint32 bits = 0;
  // The ranges nest, so an older version above this bound sets more bits: 1070000 sets the 106 and
  // 200 bits but not the 105 one. A version of 1064961 or less, or above 2097152, sets none.
  if (lastRun > 1064961) {
    if (lastRun <= 1069059) bits |= KMO_Prefs::Version104To105;
    if (lastRun <= 1073152) bits |= KMO_Prefs::Version104To106;
    if (lastRun <= 2097152) bits |= KMO_Prefs::Version104To200;
  }
  return bits;
}

// Older stores kept the DNG decoder choice without the bits added in 2.0.
void convertUseDNGSDK(QSettings& s, quint32 lastRun) {
  const QString key = pref_key::UseDNGSDK;
  if (lastRun < 1 || lastRun > 2097280 || !s.contains(key)) return;
  const int v = s.value(key).toInt();
  // A stored 1 becomes 97, while a value with bit 4 or 8 set stays as it is. A second pass changes
  // nothing more.
  if ((v & 12) == 0) {
    s.setValue(key, v | 96);
    s.sync();
  }
}

// Open modes for files that came without a pairing, from the older switches.
int pairedOpenMode(bool decode, int defaultFileView, int view, qint64 gib) {
  if (!decode) return 0;
  // With 15 GiB or more the matching view gets 3 instead of 2; without a match the result is 1
  // whatever the memory.
  if (defaultFileView == view) return gib < 15 ? 2 : 3;
  return 1;
}

}  // namespace

quint32 KMO_Prefs::loadPrefs() { return loadPrefs_ex(systemMemory()); }

// Memory is rounded up to whole GiB, so 14336 MiB counts as 14 and gives 0, while 14337 MiB counts
// as 15 and gives 1.
qint32 KMO_Prefs::loneImageOpenMode(qint64 memoryMiB) { return (memoryMiB + 1023) / 1024 > 14 ? 1 : 0; }

quint32 KMO_Prefs::loadPrefs_ex(qint64 memoryMiB) {
  const qint64 gib = (memoryMiB + 1023) / 1024;
  KMO_Settings s("");

  // Read before the group is opened, because this key lies at the top level.
  const quint32 lastRun = s.value(QStringLiteral("LastRunVersion"), 0).toUInt();
  quint32 report = versionBits(lastRun);

  const QString closedKey = QStringLiteral("LastRunWasClosed");
  if (s.contains(closedKey) && s.value(closedKey).toUInt() == 0) report |= LastRunNotClosed;
  // A run that ends without a normal close leaves 0 behind.
  s.setValue(closedKey, 0);
  // Written out at once, so that the 0 is in the store even if this run dies early.
  s.sync();

  s.beginGroup(QStringLiteral("Prefs"));
  // Must come after the group is opened and before the integers are read, so that the loop below
  // picks up the converted value.
  convertUseDNGSDK(s, lastRun);

  // Only keys already in the map are looked up, and one the store lacks keeps the value it had.
  for (auto it = ints.begin(); it != ints.end(); ++it)
    if (s.contains(it.key())) *it = s.value(it.key()).toInt();

  // Asks the store, not the maps: a map can hold a value that was never saved, and the conversions
  // below must run only for keys missing from the store.
  const auto has = [&s](const QString& key) { return s.contains(key); };
  if (!has(pref_key::DNGUseEnhancedImage) && has("DNGPreferLargestImage"))
    setInt(pref_key::DNGUseEnhancedImage, s.value(QStringLiteral("DNGPreferLargestImage")).toInt() != 0);

  if (!has(pref_key::GPUProcessing2)) {
    qDebug() << "No GPUProcessing2 in settings";
    report |= NoGPUProcessing;
  }
  if (!has(pref_key::ResampleMode)) report |= NoResampleMode;
  if (!has(pref_key::DownsampleMode)) report |= NoDownsampleMode;
  if (!has(pref_key::ResampleAdvancedLimit)) report |= NoResampleAdvancedLimit;

  for (auto it = floats.begin(); it != floats.end(); ++it) {
    // The prefixed integer form wins over a plain float of the same name; saving leaves only the
    // prefixed one.
    const QString scaled = kOxs + it.key();
    if (s.contains(scaled))
      *it = prefs_stored_to_float(s.value(scaled).toInt());
    else if (s.contains(it.key()))
      *it = s.value(it.key()).toFloat();
  }

  // Carries the old value over only when tone curve 4 was stored and the new key is absent in both
  // forms: 1.0 becomes 0.75.
  if (has("AdobeBLEOverrideValue") && !has(pref_key::AdobeBLEOverrideValue13) &&
      !has("oxs_AdobeBLEOverrideValue13") && has("ToneCurve") &&
      s.value(QStringLiteral("ToneCurve")).toInt() == 4)
    floats[pref_key::AdobeBLEOverrideValue13] =
        s.value(QStringLiteral("AdobeBLEOverrideValue")).toFloat() - 0.25f;

  for (auto it = strings.begin(); it != strings.end(); ++it)
    if (s.contains(it.key())) *it = s.value(it.key()).toString();
  for (size_t i = 0; i < kStringListKeysCount; ++i) {
    const pref_key_t key(QString::fromLatin1(kStringListKeys[i]));
    if (s.contains(key)) strings.insert(key, s.value(key).toString());
  }
  for (int n = 1; n <= 10; ++n) {
    for (const pref_key_t& key : {external_program_key(n), external_program_custom_label_string_key(n)})
      if (s.contains(key)) strings.insert(key, s.value(key).toString());
  }

  for (const pref_key_t* key :
       {&pref_key::AloneJpegOpenMode, &pref_key::AlonePNGOpenMode, &pref_key::AloneTIFFOpenMode})
    if (!has(*key)) setInt(*key, loneImageOpenMode(memoryMiB));

  const int defaultFileView = ints.value(pref_key::DefaultFileView);
  if (!has(pref_key::InternalJpegOpenMode) && has("DoNotDecodeInternalJpeg")) {
    // The old switch says what not to do, hence the negation: a stored true gives mode 0.
    const bool skip = s.value(QStringLiteral("DoNotDecodeInternalJpeg")).toBool();
    setInt(pref_key::InternalJpegOpenMode, pairedOpenMode(!skip, defaultFileView, 2, gib));
  }
  if (!has(pref_key::ExternalJpegOpenMode) && has("DecodeExternalJpeg")) {
    const bool decode = s.value(QStringLiteral("DecodeExternalJpeg")).toBool();
    setInt(pref_key::ExternalJpegOpenMode, pairedOpenMode(decode, defaultFileView, 3, gib));
  }
  if (!has(pref_key::WindowRefreshMode) && has("ForcedWindowUpdate"))
    setInt(pref_key::WindowRefreshMode, s.value(QStringLiteral("ForcedWindowUpdate")).toBool() ? 2 : 1);

  if (!has(pref_key::p_ThumbnailDatabasePath))
    strings.insert(pref_key::p_ThumbnailDatabasePath,
                   QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));

  if (s.contains(kVolumeTable)) volumeSettings = volumeDeserialize(s.value(kVolumeTable).toStringList());

  if (!has(pref_key::GPUCompatibilityMode3))
    qDebug() << "Legacy GL set to default";
  else
    qDebug() << "Legacy GL set to" << ints.value(pref_key::GPUCompatibilityMode3);
  return report;
}

void KMO_Prefs::savePrefs() const {
  KMO_Settings s("Prefs");
  for (auto it = ints.cbegin(); it != ints.cend(); ++it) s.setValue(it.key(), it.value());
  for (auto it = strings.cbegin(); it != strings.cend(); ++it) s.setValue(it.key(), it.value());
  // Once this old key is gone, the conversion in the load cannot run again.
  s.remove(QStringLiteral("AdobeBLEOverrideValue"));
  for (auto it = floats.cbegin(); it != floats.cend(); ++it) {
    s.remove(it.key());
    s.setValue(kOxs + it.key(), prefs_float_to_stored(it.value()));
  }
  s.setValue(QStringLiteral("SavedPrefsVersion"), savedPrefsVersion);
  // An emptied list is removed, so deleting every override lasts.
  if (volumeSettings.isEmpty())
    s.remove(kVolumeTable);
  else
    s.setValue(kVolumeTable, volumeSerialize(volumeSettings));
}
