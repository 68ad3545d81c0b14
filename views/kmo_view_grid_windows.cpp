// The view grid's windows: showing and hiding the secondary windows, their
// scenes' GL set-up, copies of the primary image and emptying.
#include <QLabel>
#include <QLineF>
#include <QOpenGLWidget>
#include <QTimer>
#include <algorithm>

#include "processing/prefs_lookup.h"
#include "render/kmo_scene.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_group_container.h"
#include "views/kmo_view_title.h"
#include "vocab/pref_keys.h"

namespace {
// Moves an out-of-range number to the nearest secondary window: -1 becomes 0 and 5 becomes 2.
// Callers that use it therefore never reach the primary window.
int clampWindow(int window) { return std::clamp(window, 0, 2); }
// A sharpening state a sharpener can take: within its settings, -1 when off.
int sharpenerState(int state, int lastSetting) { return std::max(-1, std::min(state, lastSetting)); }
kmo_thresholds_t thresholds(QVector4D v) { return {v.x(), v.y(), v.z(), v.w()}; }
}  // namespace

// Shows the first `n` secondary windows and hides the rest. `shownCount` keeps the old count until
// the last line, because the initial lock step needs it to tell which windows are new.
void KMO_ViewGrid::setMultiWindowState(unsigned count, bool applyInitialLock, bool force, bool clearHidden) {
  if (count == shownCount && !force) return;
  const unsigned n = std::min(count, 3u);
  title(-1)->setVisible(n > 0);
  title(-1)->setPrimaryMultiwindowButtons(int(n));
  // After a change of layout, locked windows follow the primary window again.
  leadingWindow = -1;
  sizeRecalculate(int(count));

  if (n > 0) {
    const KMO_ChannelMask channel = scene(-1)->channel;
    for (int i = 0; i < int(n); ++i) {
      // A window already on screen keeps its own sharpening state and channel; only a GL set-up
      // that is still outstanding is made up for. isVisible() is also false while the grid itself
      // is hidden, and then the full path below is taken.
      if (container(i)->isVisible()) {
        initGroup(i);
        continue;
      }
      container(i)->show();
      // Comes after show(), as a GL widget has no context before it is shown, and before
      // followPrimarySharpening(), which limits the state to the settings the sharpener was built
      // with.
      initGroup(i);
      followPrimarySharpening(i);
      scene(i)->setChannelMask(channel);
      view(i)->viewport()->setCursor(Qt::ArrowCursor);
      scene(i)->update();
    }
  }
  if (count <= 2) {
    for (int i = int(n); i <= 2; ++i) {
      container(i)->hide();
      scene(i)->update();
      if (clearHidden) clearSubwindow(i);
    }
  }
  if (applyInitialLock) {
    // 0 locks the new windows, 1 unlocks them and any other value leaves their locks alone. Going
    // from one window to three touches windows 1 and 2 only.
    const int initial = kmo_prefInt(prefs, pref_key::MultiWindowZoomLockStateInitial);
    if (initial == 0 || initial == 1)
      for (int i = int(shownCount); i < int(n); ++i) title(i)->setLocked(initial == 0);
  }
  // The timer fires from the event loop, so forcedWindowsUpdate() already sees the new count
  // stored below.
  QTimer::singleShot(60, this, &KMO_ViewGrid::forcedWindowsUpdate);
  shownCount = count;
}

// Returns true only when this call did the set-up, which lets callers run follow-up work exactly
// once. The scene takes over the primary scene's shader mask and current shader, so the primary
// scene's choice must be made first to be picked up here.
bool KMO_ViewGrid::initGroup(int window) {
  KMO_Scene* target = scene(clampWindow(window));
  if (target->glInitialised) return false;
  QOpenGLWidget* widget = glWidget(clampWindow(window));
  if (!widget->context()) return false;
  KMO_Scene* primary = scene(-1);
  const int shader = primary->currentShader;
  target->initGL(false, primary->getShaderMask(), funcs, true, kmo_prefInt(prefs, pref_key::SaveCompiledShaders) >= 1, 0,
                 false, nullptr, nullptr, this);
  target->setCurrentShader(unsigned(shader));
  if (sharpeningWanted()) setupSharpener(window);
  return true;
}

// With only one setting (last index 0), a primary state of 1 becomes 0, while -1 stays off.
void KMO_ViewGrid::followPrimarySharpening(int window) {
  KMO_Sharpener& sharpener = scene(window)->sharpener;
  sharpener.state = sharpenerState(scene(-1)->sharpener.state, sharpener.lastSettingIndex);
}

bool KMO_ViewGrid::sharpeningWanted() const {
  return caps.frameBuffers && kmo_prefInt(prefs, pref_key::OnScreenUSMEnable) >= 1;
}

void KMO_ViewGrid::setupSharpener(int window) {
  const float sigma1 = kmo_prefFloat(prefs, pref_key::OnScreenUSMRadius);
  // The amount is stored in percent: 150 becomes 1.5.
  const float amount1 = float(kmo_prefOption(prefs, pref_key::OnScreenUSMAmount)) / 100.0f;
  const bool second = kmo_prefInt(prefs, pref_key::OnScreenUSM2Enable) >= 1;
  // A radius of -1 is passed when the second setting is switched off.
  const float sigma2 = second ? kmo_prefFloat(prefs, pref_key::OnScreenUSM2Radius) : -1.0f;
  const float amount2 = float(kmo_prefOption(prefs, pref_key::OnScreenUSM2Amount)) / 100.0f;
  KMO_Scene* target = scene(window);
  // Building the sharpener needs this window's GL context, so it is made current just for the
  // call.
  glWidget(window)->makeCurrent();
  target->sharpener.setupSharpener(&caps, sigma1, amount1, sigma2, amount2, target);
  glWidget(window)->doneCurrent();
  // A window whose second setting went away shows the first one.
  target->sharpener.state = sharpenerState(target->sharpener.state, target->sharpener.lastSettingIndex);
}

void KMO_ViewGrid::setupUSMAll() {
  if (!sharpeningWanted()) return;
  for (int i = 0; i < 3; ++i)
    if (scene(i)->glInitialised) setupSharpener(i);
}

// The primary scene resolves the modes to one shader number and the others copy it. Scenes not yet
// initialised are skipped, as initGroup() gives them the primary scene's shader later.
void KMO_ViewGrid::selectShader(int resampleMode, int downsampleMode, int focusDisplay, int focusPeakingMode) {
  scene(-1)->_selectShader(resampleMode, downsampleMode, focusDisplay, focusPeakingMode);
  const unsigned mode = unsigned(scene(-1)->currentShader);
  for (int i = 0; i < 3; ++i)
    if (scene(i)->glInitialised) scene(i)->setCurrentShader(mode);
}

void KMO_ViewGrid::setupSecondaryUSMEnabled(bool enable, bool rawOnly) {
  if (!sharpeningWanted()) return;
  for (int i = 0; i < 3; ++i) {
    KMO_ViewTitle* bar = title(i);
    if (!scene(i)->glInitialised || !bar || !bar->fileNameLabel) continue;
    const bool raw = bar->fileNameLabel->property("_type").toString() == QLatin1String("R");
    // With `rawOnly`, windows showing other data are switched off, not left as they were. With
    // `enable` false, raw windows go off as well.
    scene(i)->sharpener.enabled = enable && (raw || !rawOnly);
  }
}

bool KMO_ViewGrid::setSceneData(int window, const QString& path, const QString& type, int subImage,
                                KMO_Scene_Base* source, int memoryMode, double imageScale, QPointF centre,
                                double zoom, QVector4D overLevels, QVector4D underLevels) {
  window = clampWindow(window);
  KMO_Scene* target = scene(window);
  // A window made visible while the grid was off screen gets its context
  // only when it is first shown.
  if (container(window)->isVisible()) initGroup(window);
  // Everything below changes the window, so a failed copy has to leave here first.
  if (!target->copyDataFrom(source, subImage, memoryMode, window)) return false;
  // Kept within 0.5 to 2, so a scale of 3 is stored as 2.
  view(window)->imageScaleFactor = std::clamp(float(imageScale), 0.5f, 2.0f);
  view(window)->reposition(view(-1)->fitMode, zoom, centre);
  target->storedOELevels = thresholds(overLevels);
  target->storedUELevels = thresholds(underLevels);
  target->update();
  title(window)->setFilename2(path, type, subImage);
  return true;
}

// Forces a redraw by shrinking the view to 95 % and queueing the return to the remembered
// transform. Setting an unchanged transform would do nothing. The queued call lets control go back
// to the event loop between the two steps; a scale of 0.5 goes to 0.475 and back.
void KMO_ViewGrid::refreshSubview(int window) {
  if (window < 0 || window > 2) return;
  KMO_View* v = view(window);
  const QTransform t = v->transform();
  const QMatrix remembered(t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
  v->setTransform(QTransform(t).scale(0.95, 0.95));
  QMetaObject::invokeMethod(
      this, [this, window, remembered] { forcedViewUpdate(window, remembered); }, Qt::QueuedConnection);
}

void KMO_ViewGrid::forcedViewUpdate(int idx, QMatrix matrix) {
  if (idx < 0 || idx > 2) return;
  view(idx)->setTransform(QTransform(matrix));
}

void KMO_ViewGrid::forcedWindowsUpdate() {
  // Windows with an image are left out because the halved scale is not restored here and would
  // change their zoom.
  for (int i = 0; i < int(std::min(shownCount, 3u)); ++i)
    if (!hasImage(i)) view(i)->setTransform(view(i)->transform().scale(0.5, 0.5));
}

void KMO_ViewGrid::clearSubwindow(int window) {
  window = clampWindow(window);
  title(window)->clearFile();
  KMO_Scene* target = scene(window);
  target->imageShown = false;
  target->setNoImage();
  target->unloadTextures();
  target->update();
  // Emitted last, so receivers find the window already emptied, and also when it held no file.
  emit someFileCleared();
}

void KMO_ViewGrid::clearAllFiles() {
  // The mask is taken once, before the first someFileCleared goes out.
  const unsigned present = filePresentMask();
  for (int i = 0; i < 3; ++i)
    if (present & (1u << i)) clearSubwindow(i);
}

void KMO_ViewGrid::deinitAll() {
  for (int i = 0; i < 3; ++i)
    if (scene(i)->glInitialised) scene(i)->deinitGL();
}

KMO_View_Base* KMO_ViewGrid::primaryView() const { return view(-1); }

// The views keep the bare pointer, so the port must outlive their use of it. With a null port they
// start no file drags.
void KMO_ViewGrid::setWindowPort(KMO_ViewWindowPort* port) {
  for (KMO_View* v : views) v->windowPort = port;
}

// Hands out a reference into the array, so the caller can store a new zoom through it.
// Out-of-range numbers share the nearest slot.
float& KMO_ViewGrid::rememberedToggleZoom(int window) {
  return toggleZooms[std::clamp(window, -1, 2) + 1];
}

KMO_View_Base* KMO_ViewGrid::findNearestView(QPoint globalPosition, int* window) const {
  // The distance from the point to the middle of a window's view.
  auto distance = [globalPosition](const KMO_View* v) {
    const QPoint middle = v->mapToGlobal(QPoint((v->width() - 1) / 2, (v->height() - 1) / 2));
    return QLineF(globalPosition, middle).length();
  };
  int nearest = -1;
  // Set up front so that the early return below also reports the primary window. `window` may be
  // null.
  if (window) *window = -1;
  if (shownCount == 0) return view(-1);
  double best = distance(view(-1));
  for (int i = 0; i < int(std::min(shownCount, 3u)); ++i) {
    if (!hasImage(i)) continue;
    const double d = distance(view(i));
    // The strict comparison lets the primary window win a tie, and among secondary windows the
    // lower number. The primary window competes even without an image.
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  if (window) *window = nearest;
  return view(nearest);
}
