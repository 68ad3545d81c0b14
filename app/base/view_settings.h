#pragma once
// Bringing back the display state of the last run: shown channel, focus
// peaking, overlay grid, boost and linear modes, on-screen sharpening,
// exposure correction, exposure marks and the grid's raw-data histograms.
#include <QString>
#include <QVariantMap>

// The display controls the restored state is applied through.
class KMO_ViewSettingsTarget {
 public:
  virtual ~KMO_ViewSettingsTarget() = default;
  virtual void setChannelMask(int mask) = 0;
  // Stores the focus-peaking mode, then applies it.
  virtual void setFocusPeakMode(int mode) = 0;
  virtual void setOverlayGridByIndex(int index) = 0;
  // Sets the checked state of the action named `id` without triggering it.
  virtual void setActionChecked(const QString& id, bool checked) = 0;
  virtual void boostShadows() = 0;
  virtual void boostHighlights() = 0;
  virtual void linearMode() = 0;
  virtual void turnUSMEX(int state) = 0;
  virtual void turnExposureCorrection() = 0;
  virtual void turnOE() = 0;
  virtual void turnUE() = 0;
  // The histogram panel's raw-data button, then the grid mode's switch.
  virtual void setGridRawReadButton(bool checked) = 0;
  virtual void switchGridRawRead() = 0;
};

// The keys of the interface-state group that restoring reads.
extern const char* const viewSettingsKeys[];
extern const int viewSettingsKeyCount;

// Applies the stored values present in `stored` (key -> value as read from
// the store); a key that is absent leaves that part of the display alone.
void applyViewSettings(const QVariantMap& stored, KMO_ViewSettingsTarget& target);
