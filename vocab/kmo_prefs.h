#pragma once
// Every preference of the application: integer, float and text maps keyed by
// setting name, filled from the built-in defaults and the machine, then from
// the group "Prefs" of the settings store, plus the per-volume overrides.
#include <QList>
#include <QMap>
#include <QString>

#include "vocab/kmo_volumesettings.h"
#include "vocab/pref_key_t.h"
#include "vocab/pref_map.h"

namespace FeatureDetector {
struct cpu_x86;
}

class KMO_Prefs {
 public:
  pref_map_t<QString> strings;
  pref_map_t<qint32> ints;
  pref_map_t<float> floats;
  QList<KMO_VolumeSettings> volumeSettings;

  // Bits of the report returned by loadPrefs.
  enum LoadReport : quint32 {
    FirstRun = 0x00001,
    NoGPUProcessing = 0x00400,
    LastRunNotClosed = 0x01000,
    Version104To105 = 0x02000,
    Version104To106 = 0x04000,
    NoResampleAdvancedLimit = 0x08000,
    NoResampleMode = 0x10000,
    NoDownsampleMode = 0x20000,
    Version104To200 = 0x40000,
  };

  static constexpr quint32 savedPrefsVersion = 2097297;  // 0x200091

  // One overlay grid of the image windows: division count, flags (1 golden
  // section, 2 custom: columns and rows come from "OverlayGridCustom%1" with
  // %1 the row index, columns in bits 0 to 7, rows in bits 8 to 15), name.
  struct overlay_item_t {
    qint32 divisions;
    qint32 flags;
    const char* name;
  };
  static const overlay_item_t overlay_table[];
  static const int overlay_table_size;

  // The preset zooms of the quick zooms and the toggle zoom, in image-pixel
  // units, by value setting 0 to 4.
  static const float mouseZoomList[5];

  // The facts the machine-dependent defaults are made from.
  struct machine_t {
    qint64 memoryMiB;  // physical memory
    int idealThreads;  // QThread::idealThreadCount
    int physCores;
    int logCores;
  };

  KMO_Prefs();

  // Overlays the store on the maps; returns the load report.
  quint32 loadPrefs();
  // The same with the physical memory given (MiB).
  quint32 loadPrefs_ex(qint64 memoryMiB);
  void savePrefs() const;

  // Sets an integer preference the default table defines; other keys are ignored.
  void setInt(const pref_key_t& key, qint32 value);
  // Sets a float preference the float map holds; other keys are ignored.
  void setFloat(const pref_key_t& key, float value);
  // Safe graphics values for unsuitable hardware (not saved).
  void GPUDowngrade();

  void setMachineDefaults();
  static void applyMachineRules(QMap<QString, qint32>& ints, const machine_t& machine);
  static qint32 highSpeedXTransDefault(const FeatureDetector::cpu_x86& features, int idealThreads);

  static qint64 systemMemory();
  // The open mode of lone JPEG, PNG and TIFF files a store without them
  // takes on a machine of this memory (MiB): decoded in the image cache
  // where memory is plenty.
  static qint32 loneImageOpenMode(qint64 memoryMiB);
  static int physCores();
  static int logCores();

  // Interface font sizes (points) from the font-step preferences.
  static int bottomBarHeightPx();
  int bottomBarFont() const;
  int sideBarFont() const;
  int dialogsFont(int step) const;
  static int menusFont(int step);
  int filmstripFont() const;
  int gridviewFont() const;

 private:
  // An integer preference clamped to 0..999999 (0 when absent).
  int clampedInt(const pref_key_t& key) const;
};

// The text preference under `key`, or an empty text.
QString prefs_string_value(const KMO_Prefs& prefs, const pref_key_t& key);

// Float preferences are stored as value x 1000 under "oxs_" + key.
qint32 prefs_float_to_stored(float value);
float prefs_stored_to_float(qint32 stored);
