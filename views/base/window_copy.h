#pragma once
// Copying and swapping images and settings between the primary window and
// secondary window 0, 1 or 2: the primary image copied into a window with
// its GPU data, a window's file opened in the primary window (optionally
// after the primary image took its place), and a window's exposure, white
// balance and contrast applied to the primary raw image and written to its
// sidecars. The decisions live here; everything they act on is reached
// through a port the main window implements.
#include <QString>
#include <QVector>

#include "processing/raw_processing_preset.h"
#include "views/base/display_control_ports.h"
#include "vocab/pref_key_t.h"

class KMO_Prefs;

class KMO_WindowCopyPort {
 public:
  virtual ~KMO_WindowCopyPort() = default;

  // ---- The grid and its secondary windows ----
  // Secondary windows shown: 0, 1 or 3.
  virtual unsigned windowCount() const = 0;
  // The horizontal scale of a secondary window's view transform.
  virtual double windowScale(int window) const = 0;
  // What a secondary window's title bar keeps: "_fullpath", "_index" (the
  // shown image index plus one, 0 when none) and the processing preset.
  virtual QString windowPath(int window) const = 0;
  virtual int windowIndexProperty(int window) const = 0;
  virtual raw_processing_preset_t windowPreset(int window) const = 0;
  // Stores the preset in the window's title bar, rebuilds its tip, enables
  // the title's copy-settings button when `enableButton` and refreshes the
  // tip's indicator.
  virtual void setWindowPreset(int window, const raw_processing_preset_t& preset, bool enableButton) = 0;
  // Copies the primary scene (image `index`) into the window with the
  // primary view's image scale, centre and over- and under-exposure levels,
  // at `zoom`, and sets the window's title to the path, letter and index;
  // false, with nothing done, while the window is not on screen.
  virtual bool setSceneData(int window, const QString& path, const QString& type, int index, int memoryMode,
                            double zoom) = 0;
  virtual void showExposureMarks(int window, bool over, bool under) = 0;
  virtual void setSharpeningEnabled(int window, bool enabled) = 0;
  virtual void refreshSubview(int window) = 0;

  // ---- The primary window ----
  // The primary view's horizontal scale.
  virtual double primaryScale() const = 0;
  // The shown image index (0 raw data, 1 embedded preview, 2 external
  // image; -1 none).
  virtual int shownImageIndex() const = 0;
  virtual QString currentFile() const = 0;
  virtual bool gridWithoutRawRead() const = 0;
  virtual QString selectedThumbnailFile() const = 0;

  // ---- The primary raw processor ----
  // Image `index` is decoded and held.
  virtual bool imagePresent(int index) const = 0;
  // The open file has raw data (decoded or only present in the file).
  virtual bool hasRawData() const = 0;
  virtual raw_processing_preset_t primaryPreset() const = 0;
  virtual float fullBLE() const = 0;
  // The effective exposure correction, EV.
  virtual float effectiveExposure() const = 0;
  // Sets the manual exposure correction, EV.
  virtual void setExposure(float ev) = 0;
  virtual int toneCurve() const = 0;
  virtual void setToneCurve(int index) = 0;
  // The tone-curve table: the row of a name (-1 for an empty or unknown
  // name), its row count and a row's two camera-raw contrast values.
  virtual int toneCurveIndex(const QString& name) const = 0;
  virtual int toneCurveCount() const = 0;
  virtual std::array<int, 2> crsContrastOf(int row) const = 0;
  virtual int colours() const = 0;
  // The white-balance table entry of a name (negative when unknown), the
  // match of coefficients with an entry's result (up to 1), and custom
  // coefficients (false when they cannot be used).
  virtual int wbnameToCWBIndex(const QString& name) const = 0;
  virtual float wbMatch(int index, const QVector<float>& coefficients) const = 0;
  virtual bool setCustomWB(const QVector<float>& coefficients) = 0;
  // The multipliers as the white-balance controls show them, and the
  // colour temperature and tint of the current white balance.
  virtual QVector<float> normalizedWbCoeffs() const = 0;
  virtual void calcCCTandTint(int* temperature, int* tint) const = 0;
  virtual void reprocessFile() = 0;

  // ---- The window's services ----
  virtual bool actionChecked(const QString& id) const = 0;
  virtual bool actionEnabled(const QString& id) const = 0;
  virtual void setActionEnabled(const QString& id, bool enabled) = 0;
  virtual void setupMultiwindowMenus() = 0;
  virtual void nextFile() = 0;
  virtual bool listed(const QString& path) const = 0;
  virtual void beep() = 0;
  virtual bool shiftHeld() const = 0;
  // The preset and image index the opening road applies to the next file.
  virtual void setPendingPreset(const raw_processing_preset_t& preset) = 0;
  virtual void setRequestedImageIndex(int index) = 0;
  // Opens the window's former file, with the requested image index or not
  // and the pending preset applied or not.
  virtual void openCopiedFile(const QString& path, bool requestedIndex, bool pendingPreset) = 0;
  // White balance, exposure and contrast displays.
  virtual void setWBModeLogic(int index) = 0;
  virtual void displayExposureValue() = 0;
  virtual void showContrastName() = 0;
  virtual void displayImage() = 0;
  virtual void forceImageRefresh() = 0;
  virtual void turnOE() = 0;
  virtual void updateStatsWindow() = 0;
  virtual void setHistogramShift(float ev) = 0;
  // Sidecars of the current file and the image-processing lock.
  virtual void writeRPPS(unsigned flags) = 0;
  virtual bool waitForProcessing(int tries, int tryMs, const QString& message, bool beep, bool checkThumbQueue) = 0;
  virtual void clearProcessingLocks() = 0;
  virtual void setCFXMPData(const kmo_display_xmp_t& record, unsigned flags) = 0;
};

namespace window_copy {

// The type letter of shown image `index`: "R", "I", "E"; "J" for a file
// without raw data.
QString typeLetter(int index, bool hasRawData);

// Whether a window copied into is redrawn: never with a refresh mode of 0
// or less; with mode 1 when its former scale is within 0.05 of the primary
// scale; with a higher mode always.
bool refreshAfterCopy(int refreshMode, double windowScale, double primaryScale);

}  // namespace window_copy

class KMO_WindowCopy {
 public:
  KMO_WindowCopy(const KMO_Prefs& prefs, KMO_WindowCopyPort& port) : prefs_(prefs), port_(port) {}

  void copyToWindow(int window, bool next);
  void copyFromOrSwapWithWindow(int window, const QString& path, bool swap);
  void copySettingsFromWindow(int window, unsigned mask);

 private:
  // The steps of the settings copy; each returns the flag bits it adds.
  unsigned copyExposure(const raw_processing_preset_t& preset);
  unsigned copyContrast(const raw_processing_preset_t& preset);
  // Whether a white-balance mode was set (which redisplays by itself).
  unsigned copyWhiteBalance(const raw_processing_preset_t& preset, bool& modeSet);
  void writeXMP(unsigned flags);
  int pref(const pref_key_t& key) const;

  const KMO_Prefs& prefs_;
  KMO_WindowCopyPort& port_;
};
