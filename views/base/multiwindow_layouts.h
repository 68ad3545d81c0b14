#pragma once
// The main window's side of the multi-window layouts: switching between the
// single window and the two- and four-window layouts, the checked state of
// the layout actions and buttons, and the enabled state of every
// multi-window menu entry, over a port the main window implements.
#include <QString>
#include <QVector>

// What a window's processing preset says about its camera.
struct multiwindow_preset_t {
  bool valid = false;
  QString make;
  QString model;
};

class KMO_MultiwindowPort {
 public:
  virtual ~KMO_MultiwindowPort() = default;
  // Secondary windows shown: 0, 1 or 3.
  virtual unsigned windowCount() const = 0;
  // Shows `count` secondary windows, emptying the hidden ones when asked.
  virtual void setWindowCount(unsigned count, bool clearHidden) = 0;
  // Bit i set when secondary window i shows a file.
  virtual unsigned filePresentMask() const = 0;
  virtual bool clearOnClose() const = 0;
  virtual void setLayoutButtons(bool twoChecked, bool fourChecked) = 0;
  virtual void setActionChecked(const QString& id, bool checked) = 0;
  virtual bool actionEnabled(const QString& id) const = 0;
  virtual void setActionEnabled(const QString& id, bool enabled) = 0;
  virtual void setSubmenuEnabled(int place, bool enabled) = 0;
  virtual void setMultiwindowMenuEnabled(bool enabled) = 0;
  // The primary view's fit mode, and fitting the image to its viewport again.
  virtual int primaryFitMode() const = 0;
  virtual void refitPrimary(int fitMode) = 0;
  virtual void copyPrimaryToWindow(int window) = 0;
  // Copy settings: whether the primary window shows the raw data, the
  // presets of the primary processor and of the secondary windows' title
  // bars, and the title bars' preset buttons.
  virtual bool primaryShowsRaw() const = 0;
  virtual multiwindow_preset_t primaryPreset() const = 0;
  virtual multiwindow_preset_t windowPreset(int window) const = 0;
  virtual void updatePresetButtons(bool showsRaw) = 0;
};

namespace multiwindow {

// The window count of a layout type: 0 -> 0, 1 and 2 -> 1, 3 and above -> 3.
unsigned countForLayout(int layoutType);

// One step of a layout switch's enabling: a submenu by place (`place` not
// 0) or an action by id.
struct enable_step_t {
  int place = 0;
  QString action;
  bool enabled = false;
};
// The submenus and per-window entries a layout switch enables, in order.
QVector<enable_step_t> layoutEnableSteps(unsigned count);

struct action_state_t {
  QString action;
  bool enabled = false;
};
// The per-window entries from the window count and the file-present mask.
QVector<action_state_t> menuStates(unsigned count, unsigned presentMask);

// The three "Window_CopySettings" entries: a shown window whose valid preset
// names the primary preset's camera, while the primary window shows valid
// raw data.
QVector<action_state_t> copySettingsStates(bool showsRaw, const multiwindow_preset_t& primary, unsigned count,
                                           const multiwindow_preset_t windows[3]);

}  // namespace multiwindow

class KMO_MultiwindowLayouts {
 public:
  explicit KMO_MultiwindowLayouts(KMO_MultiwindowPort& port) : port_(port) {}

  void setMultiwindowMode(int layoutType, bool copy);
  // The layout buttons toggle: the layout already shown goes back to the
  // single window.
  void genericButton(unsigned count);
  void setupMultiwindowMenus();
  void enableCopySettingsButtons();
  void enableMultiWindowControls(bool enabled);

 private:
  void writeEnabled(const QString& id, bool enabled);

  KMO_MultiwindowPort& port_;
};
