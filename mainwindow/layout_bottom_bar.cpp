// The bottom bar: its layout settings, its items, their styles and sizes,
// and the fitting to the window width.
#include <QAction>
#include <QDebug>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

#include "app/base/kmo_fontinfo.h"
#include "widgets/kmo_gui.h"
#include "mainwindow/layout_controller.h"
#include "panels/base/status_bar_items.h"
#include "panels/kmo_bottom_bar.h"
#include "prefs/base/kmo_interface_style.h"
#include "render/kmo_scene.h"
#include "render/opengl_caps.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// The primary view's scene as the processing buttons reach it.
class PrimaryProcScene : public KMO_ProcScenePort {
 public:
  // Both arguments are kept as references, so they must outlive this object; it is meant for the
  // length of one call.
  PrimaryProcScene(const kmo_gui_t& gui, const std::function<void()>& setupSharpener)
      : gui_(gui), setupSharpener_(setupSharpener) {}

  // Returns false and leaves state untouched until a primary scene exists and its OpenGL side is
  // initialised.
  bool sceneState(kmo_proc_scene_t& state) override {
    KMO_Scene* scene = primary();
    if (!scene || !scene->glInitialised)
      return false;
    // Sharpening needs frame buffers; while the capabilities are unknown (null) it counts as
    // unsupported.
    state.sharpeningSupported = scene->caps && scene->caps->frameBuffers;
    state.shaderCaps = scene->getShaderCaps();
    state.level = scene->sharpener.state;
    state.levelBound = scene->sharpener.lastSettingIndex;
    return true;
  }

  void setupSharpener() override {
    if (setupSharpener_) setupSharpener_();
  }

  void setSceneLevel(int level) override {
    // The requested level is converted by procSceneLevel() against the sharpener's last setting
    // index before it is stored.
    if (KMO_Scene* scene = primary())
      scene->sharpener.state = procSceneLevel(level, scene->sharpener.lastSettingIndex);
  }

 private:
  // Looked up afresh on each call rather than stored, and null while there is no view grid.
  KMO_Scene* primary() const { return gui_.viewGrid ? gui_.viewGrid->scene(-1) : nullptr; }

  const kmo_gui_t& gui_;
  const std::function<void()>& setupSharpener_;
};

}  // namespace

// Builds the environment on the stack and runs f before returning. It hands out a pointer to the
// local scene, so f must not keep env or env.scene for later use.
void KMO_LayoutController::withBottomBarEnv(const std::function<void(const kmo_bottom_bar_env_t&)>& f) {
  PrimaryProcScene scene(*s_.gui, s_.setupPrimarySharpener);
  kmo_bottom_bar_env_t env{*s_.prefs, s_.style->styleTable, s_.style->menuStyle, *s_.fonts, statusBarSettings_};
  env.actions.screenSharpening = action("ScreenSharpening");
  env.actions.focusPeakEdge = action("FocusPeakEdge");
  env.actions.focusPeakDetails = action("FocusPeakDetails");
  env.actions.focusPeakingMenu = s_.submenus->value(205);
  env.scene = &scene;
  f(env);
}

// The other methods here read this stored copy, so it has to be filled before makeStatusBar()
// builds the items from it.
void KMO_LayoutController::initStatusBarSettings() { statusBarSettings_ = ::initStatusBarSettings(); }

void KMO_LayoutController::makeStatusBar() {
  withBottomBarEnv([this](const kmo_bottom_bar_env_t& env) {
    ::makeStatusBar(s_.gui->bottomBar, s_.window->statusBar(), s_.window, env);
  });
  // The label is set only now because showBottomBarLabels() does nothing until the label indicator
  // exists.
  showBottomBarLabels();
}

void KMO_LayoutController::setStatusBarStyles() {
  withBottomBarEnv([this](const kmo_bottom_bar_env_t& env) { ::setStatusBarStyles(s_.gui->bottomBar, env); });
  showBottomBarLabels();
}

void KMO_LayoutController::showBottomBarLabels() {
  if (!s_.gui->bottomBar.labelIndicator)
    return;
  // The callback is optional; when it is not set, the label stays as the styling left it.
  if (s_.showNoLabel) s_.showNoLabel();
}

void KMO_LayoutController::setProcButtonsStyle() {
  withBottomBarEnv([this](const kmo_bottom_bar_env_t& env) { ::setProcButtonsStyle(s_.gui->bottomBar, env); });
}

void KMO_LayoutController::setStatusBarSpacing(int spacing) {
  withBottomBarEnv(
      [this, spacing](const kmo_bottom_bar_env_t& env) { ::setStatusBarSpacing(s_.gui->bottomBar, env, spacing); });
}

void KMO_LayoutController::setupProcButtons() {
  // The usm button serves as the sign that the processing buttons have been made.
  if (!s_.gui->bottomBar.usm)
    return;
  withBottomBarEnv([this](const kmo_bottom_bar_env_t& env) { ::setupProcButtons(s_.gui->bottomBar, env); });
}

void KMO_LayoutController::setWBButtonWidth(int mode, int channels) {
  if (s_.gui->bottomBar.wbTuneButton)
    ::setWBButtonWidth(s_.gui->bottomBar, mode, channels, *s_.fonts);
}

void KMO_LayoutController::setStatusBarVisibility() {
  ::setStatusBarVisibility(s_.gui->bottomBar, statusBarSettings_, prefInt(*s_.prefs, pref_key::UseXMP) > 0,
                           s_.fonts->bottomBarBoldMetrics, prefInt(*s_.prefs, pref_key::ExtraDebug) > 0);
}

void KMO_LayoutController::clearStatusBar() { ::clearStatusBar(s_.gui->bottomBar); }

// A key that is not in the settings gives 0, as does a value that cannot be read as a number.
int KMO_LayoutController::statusBarItem(const QString& key) const { return statusBarSettings_.value(key, 0).toInt(); }

void KMO_LayoutController::restyleStatusBar() {
  if (!s_.gui->bottomBar.bar) return;
  // This environment carries neither actions nor a scene, unlike the one from withBottomBarEnv(),
  // and the label is not shown anew afterwards.
  const kmo_bottom_bar_env_t env{*s_.prefs, s_.style->styleTable, s_.style->menuStyle, *s_.fonts, statusBarSettings_};
  ::setStatusBarStyles(s_.gui->bottomBar, env);
}
