// The main window's bottom bar: its layout settings, its items, their
// styles and sizes, the fitting to the window width and the editor.
#include <QDebug>
#include <QOpenGLWidget>
#include <QStatusBar>

#include "app/kmo_mainwindow.h"
#include "views/display_controller.h"
#include "panels/base/status_bar_items.h"
#include "panels/culling_controller.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_sb_editor.h"
#include "render/kmo_scene.h"
#include "render/opengl_caps.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// The primary view's scene as the processing buttons reach it.
class WindowProcScene : public KMO_ProcScenePort {
 public:
  explicit WindowProcScene(KMO_MainWindow& window) : w(window) {}

  bool sceneState(kmo_proc_scene_t& state) override {
    KMO_Scene* scene = primary();
    // On false the state is left untouched, so callers must not read it then.
    if (!scene || !scene->glInitialised)
      return false;
    // A scene without capabilities counts as one that cannot sharpen.
    state.sharpeningSupported = scene->caps && scene->caps->frameBuffers;
    state.shaderCaps = scene->getShaderCaps();
    state.level = scene->sharpener.state;
    // The bound comes from the sharpener itself, the same one setSceneLevel hands to
    // procSceneLevel, so reading and setting agree on the range.
    state.levelBound = scene->sharpener.lastSettingIndex;
    return true;
  }

  void setupSharpener() override { w.displayController()->setupPrimarySharpener(); }

  void setSceneLevel(int level) override {
    // Without a primary scene the level is dropped; nothing remembers it for a scene made later.
    if (KMO_Scene* scene = primary())
      scene->sharpener.state = procSceneLevel(level, scene->sharpener.lastSettingIndex);
  }

 private:
  // Looked up on each call rather than stored, so the port does not hold on to a scene between
  // calls.
  KMO_Scene* primary() const { return w.gui.viewGrid ? w.gui.viewGrid->scene(-1) : nullptr; }

  KMO_MainWindow& w;
};

}  // namespace

// Runs `f` with the bar's environment: the preferences, styles, fonts,
// layout settings, the processing actions and the primary scene.
void KMO_MainWindow::withBottomBarEnv(const std::function<void(const kmo_bottom_bar_env_t&)>& f) {
  // The port lives on this stack frame and the environment points to it, so `f` must not keep
  // either after it returns.
  WindowProcScene scene(*this);
  kmo_bottom_bar_env_t env{prefs, style.styleTable, style.menuStyle, fonts, statusBarSettings};
  // value() gives a null pointer for an id that is not in the map, so each of these actions, and
  // the submenu, can be null.
  env.actions.screenSharpening = keyact.action_map.value(QStringLiteral("ScreenSharpening"));
  env.actions.focusPeakEdge = keyact.action_map.value(QStringLiteral("FocusPeakEdge"));
  env.actions.focusPeakDetails = keyact.action_map.value(QStringLiteral("FocusPeakDetails"));
  env.actions.focusPeakingMenu = keyact.submenus.value(205);
  env.scene = &scene;
  f(env);
}

// The :: is needed here and below: inside a member, the plain name finds the member and hides the
// free function.
void KMO_MainWindow::initStatusBarSettings() { statusBarSettings = ::initStatusBarSettings(); }

void KMO_MainWindow::makeStatusBar() {
  withBottomBarEnv([this](const kmo_bottom_bar_env_t& env) { ::makeStatusBar(gui.bottomBar, statusBar(), this, env); });
  // Must follow the creation, since showBottomBarLabels does nothing until the label indicator
  // exists.
  showBottomBarLabels();
}

void KMO_MainWindow::setStatusBarStyles() {
  withBottomBarEnv([this](const kmo_bottom_bar_env_t& env) { ::setStatusBarStyles(gui.bottomBar, env); });
  // A restyle therefore also puts the label indicator back to label 0, whatever it showed before.
  showBottomBarLabels();
}

// The label indicator starts without a label; the label buttons take their
// colours and tool tips.
void KMO_MainWindow::showBottomBarLabels() {
  if (!gui.bottomBar.labelIndicator)
    return;
  cullingController()->setBottomBarLabel(0, true);
  cullingController()->setBottomLabelEditorColorAndTooltip();
}

void KMO_MainWindow::setProcButtonsStyle() {
  withBottomBarEnv([this](const kmo_bottom_bar_env_t& env) { ::setProcButtonsStyle(gui.bottomBar, env); });
}

void KMO_MainWindow::setStatusBarSpacing(int spacing) {
  withBottomBarEnv(
      [this, spacing](const kmo_bottom_bar_env_t& env) { ::setStatusBarSpacing(gui.bottomBar, env, spacing); });
}

void KMO_MainWindow::setupProcButtons() {
  // The bar may not be built yet, or may lack this button; then there is nothing to set up.
  if (!gui.bottomBar.usm)
    return;
  withBottomBarEnv([this](const kmo_bottom_bar_env_t& env) { ::setupProcButtons(gui.bottomBar, env); });
}

void KMO_MainWindow::setWBButtonWidth(int mode, int channels) {
  // Needs no environment, only the fonts, so it calls the free function directly.
  if (gui.bottomBar.wbTuneButton)
    ::setWBButtonWidth(gui.bottomBar, mode, channels, fonts);
}

void KMO_MainWindow::setStatusBarVisibility() {
  ::setStatusBarVisibility(gui.bottomBar, statusBarSettings, prefInt(prefs, pref_key::UseXMP) > 0,
                           fonts.bottomBarBoldMetrics, prefInt(prefs, pref_key::ExtraDebug) > 0);
}

void KMO_MainWindow::setStatusBarVisibility_slot() { setStatusBarVisibility(); }

void KMO_MainWindow::runStatusBarEdit() {
  // When the editor returns false, the bar keeps its look and nothing is stored.
  if (!editStatusBarSettings(statusBarSettings, this, style.dialogStyle))
    return;
  // The text behaviour falls back to 0 when the settings have no such key. Labels are resized
  // before the visibility is worked out, so that step meets their new sizes.
  resizeStatusBarLabels(gui.bottomBar, fonts.bottomBarMetrics,
                        statusBarSettings.value(QString::fromLatin1(kStatusBarTextBehaviourKey), 0).toInt());
  if (prefInt(prefs, pref_key::ExtraDebug) > 0)
    qDebug() << "running setStatusBarVisibility() from statusbar editor";
  setStatusBarVisibility();
  // Stored last, after the bar has taken on the edited settings.
  storeStatusBarSettings(statusBarSettings);
}

void KMO_MainWindow::clearStatusBar() { ::clearStatusBar(gui.bottomBar); }
