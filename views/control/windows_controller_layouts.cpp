// The side-by-side windows' layouts: the layout commands, the layout
// buttons of the bottom bar and the enabled state of the multi-window menus,
// decided by KMO_MultiwindowLayouts over the window's grid, actions and
// processor; and the copies, swaps and clearing commands of the menus.
#include <QAction>
#include <QMenu>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "processing/raw_processor.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "views/base/multiwindow_layouts.h"
#include "views/control/windows_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/window_actions.h"

namespace {

// Runs the layouts of the side-by-side windows and the menu commands, leaving the layout decisions
// to KMO_MultiwindowLayouts over a port made anew for each call. Counts and modes number the
// secondary windows, so 0, 1 and 3 mean one, two and four windows on screen. A layout that copies
// the primary file comes back through the controller's copyToWindow(). The copy and swap slots
// lead to the same controller's copy methods, while clearing goes straight to the grid. Presets
// are cut down here to validity, make and model.
multiwindow_preset_t cameraOf(const raw_processing_preset_t& preset) {
  return {bool(preset.flags & raw_processing_preset_t::VALID), preset.make, preset.model};
}

// Answers from the live grid, actions and processor and keeps no state of its own. A missing grid
// gives zero counts and empty presets, so the menus can be set up before there is one.
class WindowPort final : public KMO_MultiwindowPort {
 public:
  WindowPort(const kmo_windows_parts_t& parts, const KMO_Prefs& prefs, kmo_image_service& images,
             KMO_WindowsController& windows)
      : parts_(parts), prefs_(prefs), images_(images), windows_(windows) {}

  unsigned windowCount() const override { return parts_.gui.viewGrid ? parts_.gui.viewGrid->shownCount : 0; }
  void setWindowCount(unsigned count, bool clearHidden) override {
    if (parts_.gui.viewGrid) parts_.gui.viewGrid->setMultiWindowState(count, true, false, clearHidden);
  }
  unsigned filePresentMask() const override {
    return parts_.gui.viewGrid ? parts_.gui.viewGrid->filePresentMask() : 0;
  }
  // Any value above 0 turns clearing on; 0 and negative values leave it off.
  bool clearOnClose() const override { return prefInt(prefs_, pref_key::MultiWindowClearOnClose) > 0; }
  void setLayoutButtons(bool twoChecked, bool fourChecked) override {
    if (parts_.gui.bottomBar.twoWindows) parts_.gui.bottomBar.twoWindows->setChecked(twoChecked);
    if (parts_.gui.bottomBar.fourWindows) parts_.gui.bottomBar.fourWindows->setChecked(fourChecked);
  }
  void setActionChecked(const QString& id, bool checked) override {
    // QAction::setChecked() emits toggled() but not triggered(), so a command connected to
    // triggered() does not run again when only the tick is updated.
    if (QAction* action = parts_.keyact.action_map.value(id)) action->setChecked(checked);
  }
  bool actionEnabled(const QString& id) const override {
    const QAction* action = parts_.keyact.action_map.value(id);
    return action && action->isEnabled();
  }
  void setActionEnabled(const QString& id, bool enabled) override {
    parts_.actions.setActionEnabled(id, enabled);
  }
  void setSubmenuEnabled(int place, bool enabled) override {
    if (QMenu* menu = parts_.keyact.submenus.value(place)) menu->setEnabled(enabled);
  }
  void setMultiwindowMenuEnabled(bool enabled) override {
    // The menu is found by its exact title, ampersand included. A changed title makes indexOf()
    // return -1 and the call then does nothing.
    const int top = KMO_Shortcuts::topMenuTitles.indexOf(QStringLiteral("&Multi-window"));
    // The titles and the menus are separate lists matched by position, so the size test covers a
    // menu list that is shorter than the titles.
    if (top >= 0 && top < parts_.keyact.top_menus.size()) parts_.keyact.top_menus.at(top)->setEnabled(enabled);
  }
  // The fit mode crosses the port as a plain int, and refitPrimary() casts it back. Without a
  // primary view it is 0.
  int primaryFitMode() const override {
    const KMO_View* view = primaryView();
    return view ? int(view->fitMode) : 0;
  }
  void refitPrimary(int fitMode) override {
    KMO_View* view = primaryView();
    if (!view) return;
    // The mode is stored before the refit because fitImageToScreenSize() is given only the size
    // and a flag.
    view->fitMode = KMO_View_Fitmode(fitMode);
    view->fitImageToScreenSize(view->viewport()->size(), false);
  }
  // The false means the primary window stays on its file, so several windows can be filled from
  // the same one.
  void copyPrimaryToWindow(int window) override { windows_.copyToWindow(window, false); }
  bool primaryShowsRaw() const override {
    // Index 0 counts as raw. The clamp turns -1 into 0, so a road with no shown image also answers
    // true, while 1, 2 or a larger index answers false. Without a road the answer is false.
    return images_.road() && std::clamp(images_.road()->state().currentImageIndex, 0, 2) == 0;
  }
  multiwindow_preset_t primaryPreset() const override {
    return parts_.rawProcessor ? cameraOf(parts_.rawProcessor->processingPreset()) : multiwindow_preset_t{};
  }
  multiwindow_preset_t windowPreset(int window) const override {
    // The window number goes to the grid as it is; a null title bar gives an empty preset, whose
    // validity is false.
    const KMO_ViewTitle* title = parts_.gui.viewGrid ? parts_.gui.viewGrid->title(window) : nullptr;
    return title ? cameraOf(title->preset) : multiwindow_preset_t{};
  }
  void updatePresetButtons(bool showsRaw) override {
    if (!parts_.gui.viewGrid) return;
    // The primary preset is read once, so the three title bars are all compared with the same
    // values; without a processor it is an empty preset.
    const raw_processing_preset_t preset =
        parts_.rawProcessor ? parts_.rawProcessor->processingPreset() : raw_processing_preset_t{};
    for (int window = 0; window < 3; ++window)
      if (KMO_ViewTitle* title = parts_.gui.viewGrid->title(window))
        title->updatePresetButton(showsRaw, preset);
  }

 private:
  KMO_View* primaryView() const { return parts_.gui.viewGrid ? parts_.gui.viewGrid->view(-1) : nullptr; }

  const kmo_windows_parts_t& parts_;
  const KMO_Prefs& prefs_;
  kmo_image_service& images_;
  KMO_WindowsController& windows_;
};

}  // namespace

// `layoutType` is the number of secondary windows, not the total. With `copy` set, the port may
// call back into copyToWindow() on this controller while this call is still running.
void KMO_WindowsController::setMultiwindowMode(int layoutType, bool copy) {
  WindowPort port(parts_, prefs_, images_, *this);
  KMO_MultiwindowLayouts(port).setMultiwindowMode(layoutType, copy);
}

void KMO_WindowsController::multiWindowModeGenericButton(unsigned count) {
  WindowPort port(parts_, prefs_, images_, *this);
  KMO_MultiwindowLayouts(port).genericButton(count);
}

// The button is named for two windows on screen, which is one secondary window; the four-window
// button likewise passes 3.
void KMO_WindowsController::multiWindowModeButton2() { multiWindowModeGenericButton(1); }

void KMO_WindowsController::multiWindowModeButton4() { multiWindowModeGenericButton(3); }

// With no secondary windows there is nothing to copy into, so this mode has no copying twin.
void KMO_WindowsController::multiwindowMode1() { setMultiwindowMode(0, false); }

void KMO_WindowsController::multiwindowMode2() { setMultiwindowMode(1, false); }

void KMO_WindowsController::multiwindowMode2Copy() { setMultiwindowMode(1, true); }

void KMO_WindowsController::multiwindowMode4() { setMultiwindowMode(3, false); }

void KMO_WindowsController::multiwindowMode4Copy() { setMultiwindowMode(3, true); }

// Menu states are worked out afresh from the grid and the actions, so this can be called after any
// change to a window's file.
void KMO_WindowsController::setupMultiwindowMenus() {
  WindowPort port(parts_, prefs_, images_, *this);
  KMO_MultiwindowLayouts(port).setupMultiwindowMenus();
}

void KMO_WindowsController::enableCopySettingsButtons() {
  WindowPort port(parts_, prefs_, images_, *this);
  KMO_MultiwindowLayouts(port).enableCopySettingsButtons();
}

void KMO_WindowsController::enableMultiWindowControls(bool enabled) {
  WindowPort port(parts_, prefs_, images_, *this);
  KMO_MultiwindowLayouts(port).enableMultiWindowControls(enabled);
}

// ---- Copies, swaps and clearing of the secondary windows ----

void KMO_WindowsController::copyToWindow0() { copyToWindow(0, false); }

void KMO_WindowsController::copyToWindow1() { copyToWindow(1, false); }

void KMO_WindowsController::copyToWindow2() { copyToWindow(2, false); }

// The true asks for the next file after the copy, which the port passes to the image service's
// nextFile().
void KMO_WindowsController::copyToWindow0Next() { copyToWindow(0, true); }

void KMO_WindowsController::copyToWindow1Next() { copyToWindow(1, true); }

void KMO_WindowsController::copyToWindow2Next() { copyToWindow(2, true); }

// A menu entry has only the window number to give, hence the empty name; the title-bar slots
// further down supply one.
void KMO_WindowsController::copyFromWindow0() { copyFromOrSwapWithWindow(0, QString(), false); }

void KMO_WindowsController::copyFromWindow1() { copyFromOrSwapWithWindow(1, QString(), false); }

void KMO_WindowsController::copyFromWindow2() { copyFromOrSwapWithWindow(2, QString(), false); }

void KMO_WindowsController::swapWithWindow0() { copyFromOrSwapWithWindow(0, QString(), true); }

void KMO_WindowsController::swapWithWindow1() { copyFromOrSwapWithWindow(1, QString(), true); }

void KMO_WindowsController::swapWithWindow2() { copyFromOrSwapWithWindow(2, QString(), true); }

void KMO_WindowsController::copyFromWindow(int window, const QString& name) {
  copyFromOrSwapWithWindow(window, name, false);
}

void KMO_WindowsController::swapWithWindow(int window, const QString& name) {
  copyFromOrSwapWithWindow(window, name, true);
}

// 255 has the low eight bits set, so the menu asks for each setting those bits select. The title
// bar's slot is copySettingsFromWindow() itself, with a mask of its own.
void KMO_WindowsController::copySettingsWindow0() { copySettingsFromWindow(0, 255); }

void KMO_WindowsController::copySettingsWindow1() { copySettingsFromWindow(1, 255); }

void KMO_WindowsController::copySettingsWindow2() { copySettingsFromWindow(2, 255); }

// Needs only the grid, so unlike the copies it also works without a raw processor.
void KMO_WindowsController::clearSubwindow0() {
  if (parts_.gui.viewGrid) parts_.gui.viewGrid->clearSubwindow(0);
}

void KMO_WindowsController::clearSubwindow1() {
  if (parts_.gui.viewGrid) parts_.gui.viewGrid->clearSubwindow(1);
}

void KMO_WindowsController::clearSubwindow2() {
  if (parts_.gui.viewGrid) parts_.gui.viewGrid->clearSubwindow(2);
}
