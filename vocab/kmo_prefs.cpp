/*
 * Fills the preference maps from the built-in tables and fits some of the integers to the
 * machine's memory and processor. The integer table has to be loaded before the machine rules run,
 * because those rules, like the setters, change only keys that exist already. The remaining
 * functions look up values, lower graphics settings and convert floats to and from their stored
 * form.
 */
#include "vocab/kmo_prefs.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <unistd.h>

#include "vocab/feature_detector.h"
#include "vocab/pref_keys.h"
#include "vocab/prefs_default_tables.h"

namespace {

// Whole GiB, rounded up.
qint64 gibRoundedUp(qint64 memoryMiB) { return (memoryMiB + 1023) / 1024; }

// Leaves a missing key missing, so the rules can also run on a map that holds only some of the
// keys.
void setIfPresent(QMap<QString, qint32>& ints, const pref_key_t& key, qint32 value) {
  auto it = ints.find(key);
  if (it != ints.end()) *it = value;
}

}  // namespace

KMO_Prefs::KMO_Prefs() {
  for (size_t i = 0; i < kIntDefaultsCount; ++i)
    ints.insert(pref_key_t(QString::fromLatin1(kIntDefaults[i].key)), kIntDefaults[i].value);
  setMachineDefaults();
  FeatureDetector::cpu_x86 features;
  features.detect_host();
  ints[pref_key::HighSpeedXTrans] = highSpeedXTransDefault(features, QThread::idealThreadCount());
  for (size_t i = 0; i < kFloatDefaultsCount; ++i)
    floats.insert(pref_key_t(QString::fromLatin1(kFloatDefaults[i].key)), kFloatDefaults[i].value);
  for (size_t i = 0; i < kStringDefaultsCount; ++i)
    strings.insert(pref_key_t(QString::fromLatin1(kStringDefaults[i].key)),
                   QString::fromUtf8(kStringDefaults[i].value));
}

void KMO_Prefs::setMachineDefaults() {
  applyMachineRules(ints, {systemMemory(), QThread::idealThreadCount(), physCores(), logCores()});
}

void KMO_Prefs::applyMachineRules(QMap<QString, qint32>& ints, const machine_t& m) {
  // Rounding up makes good the memory the system keeps back: 15900 MiB counts as 16 GiB.
  const qint64 G = gibRoundedUp(m.memoryMiB);
  const int T = m.idealThreads, C = m.physCores, L = m.logCores;

  const int rawCache = G > 18 ? 40 : G > 8 ? 20 : 12;
  const int jpegCache = G > 18 ? 40 : G > 8 ? 30 : 20;
  setIfPresent(ints, pref_key::RawCacheSize2, rawCache);
  setIfPresent(ints, pref_key::JpegCacheSize2, jpegCache);

  // Half the larger cache, at most one per thread, at least 1: 16 GiB and 8 threads give min(30 /
  // 2, 8) = 8.
  const int D = std::max(std::min(std::max(rawCache, jpegCache) / 2, T), 1);
  setIfPresent(ints, pref_key::PrefetchDepth2, D);

  const int P = C > 16 ? 8 : C > 8 ? 4 : C > 4 ? 2 : 1;
  const int generic = std::min(P, D);
  setIfPresent(ints, pref_key::ParallelPrefetchGeneric, generic);

  // Starts at least one above P, but D still caps it below. With 8 physical and 16 logical cores P
  // is 2 and E is max(3, 8) = 8; from 32 logical cores on E is 16.
  const int E = std::max(P + 1, L > 33 ? 16 : L / 2);
  setIfPresent(ints, pref_key::ParallelPrefetchGenericExtendTo, std::min(E, D));

  // P and D are both at least 1, so this ends as 1 or 2: a generic count of 8 becomes 2.
  int limited = std::clamp(generic, 0, 999999);
  if (limited >= 3) limited = 2;
  setIfPresent(ints, pref_key::ParallelPrefetchNetworkValue, limited);
  setIfPresent(ints, pref_key::ParallelPrefetchRemovableValue, limited);

  setIfPresent(ints, pref_key::ThumbnailPrefetchThreads2, std::min(T, 8));
  const int fetch = std::min(T / 2, 4);
  setIfPresent(ints, pref_key::MetadataFetchNetworkValue, fetch);
  setIfPresent(ints, pref_key::MetadataFetchRemovableValue, fetch);
}

qint32 KMO_Prefs::highSpeedXTransDefault(const FeatureDetector::cpu_x86& f, int idealThreads) {
  // AVX counts only when the system supports it too, since it must save the wider registers on a
  // thread switch.
  if (f.HW_AVX && f.OS_AVX) return 0;
  if (f.HW_SSE41 && idealThreads >= 4) return 0;
  return 1;
}

void KMO_Prefs::setInt(const pref_key_t& key, qint32 value) {
  auto it = ints.find(key);
  if (it != ints.end()) *it = value;
}

void KMO_Prefs::setFloat(const pref_key_t& key, float value) {
  auto it = floats.find(key);
  if (it != floats.end()) *it = value;
}

// Each value is only lowered, so a second call changes nothing more. Downsample modes other than 1
// and 2 are kept.
void KMO_Prefs::GPUDowngrade() {
  const auto value = [this](const QString& key) { return ints.value(key); };
  if (value(pref_key::GPUProcessing2) > 0) setInt(pref_key::GPUProcessing2, 0);
  const int down = value(pref_key::DownsampleMode);
  if (down == 1 || down == 2) setInt(pref_key::DownsampleMode, 0);
  if (value(pref_key::ResampleMode) == 1) setInt(pref_key::ResampleMode, 0);
  if (value(pref_key::GpuMemoryUsage) > 1) setInt(pref_key::GpuMemoryUsage, 1);
}

qint64 KMO_Prefs::systemMemory() {
  // Every caller computes the same value, so a plain relaxed store suffices.
  static std::atomic<qint64> held{0};
  if (qint64 v = held.load(std::memory_order_relaxed); v > 0) return v;
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  // A failed query answers 1 MiB and is not stored, so the next call asks again; the machine rules
  // then choose their smallest caches.
  if (pages <= 0 || pageSize <= 0) return 1;
  // Widened before multiplying, as the byte count may not fit a 32-bit long. 4194304 pages of 4096
  // bytes give 16384 MiB.
  const qint64 mib = (static_cast<qint64>(pages) * pageSize) >> 20;
  held.store(mib, std::memory_order_relaxed);
  return mib;
}

int KMO_Prefs::physCores() { return cpuFeatures.physicalCores; }
int KMO_Prefs::logCores() { return cpuFeatures.logicalCores; }

int KMO_Prefs::clampedInt(const pref_key_t& key) const {
  return std::clamp(ints.value(key, 0), 0, 999999);
}

QString prefs_string_value(const KMO_Prefs& prefs, const pref_key_t& key) {
  return prefs.strings.value(key);
}

qint32 prefs_float_to_stored(float value) {
  // The product is formed in single precision and truncated toward zero.
  const float product = value * 1000.0f;
  // The negated test also catches NaN, which becomes 0. Both range checks must precede the cast,
  // which is undefined for values an int cannot hold.
  if (!(product > -2147483648.0f)) return product != product ? 0 : INT32_MIN;
  if (product >= 2147483648.0f) return INT32_MAX;
  return static_cast<qint32>(product);
}

// Digits past the third decimal are lost on the way: 1.2345 is stored as 1234 and comes back as
// about 1.234.
float prefs_stored_to_float(qint32 stored) { return static_cast<float>(stored) / 1000.0f; }
