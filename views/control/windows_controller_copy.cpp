// The copies and swaps between the image windows, decided by KMO_WindowCopy
// over the window's grid, raw processor and opening state and the display
// service.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVector4D>

#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "context/kmo_context.h"
#include "panels/kmo_histogram_window.h"
#include "processing/raw_processor.h"
#include "processing/tone_curves.h"
#include "render/kmo_scene.h"
#include "services/kmo_display_service.h"
#include "services/kmo_file_list_service.h"
#include "services/kmo_image_service.h"
#include "services/layout_ports.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/base/window_copy.h"
#include "views/control/windows_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "widgets/kmo_gui.h"
#include "window/image_controls.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace {

// Carries out copies and swaps between the image windows by giving KMO_WindowCopy a port onto the
// real objects. Each entry point at the end makes a port and a KMO_WindowCopy for one call, so
// whatever must last is written to the title bars, the raw processor or the opening state.
// Secondary windows are numbered 0 to 2, and the grid knows the primary one as -1. The entry
// points return early without a raw processor, and many port methods rely on that.
QVector4D vec4(const std::array<float, 4>& v) { return {v[0], v[1], v[2], v[3]}; }

// Holds references only, so it must not outlive the controller whose members it is given. Lookups
// of the grid, the opening road and the title bars are made afresh on each call, since any of them
// may be null.
class WindowCopyPort final : public KMO_WindowCopyPort {
 public:
  WindowCopyPort(const kmo_windows_parts_t& parts, KMO_WindowsController& windows, kmo_display_service& display,
                 kmo_image_service& images, const kmo_file_list_service& fileList)
      : p_(parts), windows_(windows), display_(display), images_(images), fileList_(fileList) {}

  unsigned windowCount() const override { return grid() ? grid()->shownCount : 0; }
  // m11() is the horizontal scale factor of the view's transform. A missing grid or view, or a
  // number outside 0 to 2, gives the neutral 1.0.
  double windowScale(int window) const override {
    const KMO_View* v = grid() && window >= 0 && window <= 2 ? grid()->view(window) : nullptr;
    return v ? v->transform().m11() : 1.0;
  }
  QString windowPath(int window) const override { return labelProperty(window, "_fullpath").toString(); }
  // An invalid QVariant converts to 0, so a window without a label or property reads the same as
  // one with index 0. The path, empty in that case, is what tells them apart.
  int windowIndexProperty(int window) const override { return labelProperty(window, "_index").toInt(); }
  raw_processing_preset_t windowPreset(int window) const override {
    const KMO_ViewTitle* t = title(window);
    return t ? t->preset : raw_processing_preset_t{};
  }
  void setWindowPreset(int window, const raw_processing_preset_t& preset, bool enableButton) override {
    KMO_ViewTitle* t = title(window);
    if (!t) return;
    // makePresetTip() is not handed the preset, so the new one is stored in the title bar first.
    t->preset = preset;
    t->makePresetTip();
    if (t->copySettingsButton) t->copySettingsButton->setEnabled(enableButton);
    t->updatePresetTip(enableButton, true);
  }
  bool setSceneData(int window, const QString& path, const QString& type, int index, int memoryMode,
                    double zoom) override {
    KMO_View* primary = grid() ? grid()->view(-1) : nullptr;
    // Without a primary view there is no scene, zoom or centre to take over, so the call fails
    // before the grid is touched.
    if (!primary) return false;
    const QSize size = primary->viewport()->size();
    // The middle of the visible area in scene coordinates: a viewport of 800 by 600 maps its point
    // (400, 300). This lets the grid place the secondary window on the same part of the image.
    const QPointF centre = primary->mapToScene(QPoint(size.width() / 2, size.height() / 2));
    return grid()->setSceneData(window, path, type, index, grid()->scene(-1), memoryMode, primary->imageScaleFactor, centre,
                         zoom, vec4(controls().currentOELevels()), vec4(controls().currentUELevels()));
  }
  void showExposureMarks(int window, bool over, bool under) override {
    // The scene() helper gives null for -1, so the primary scene's marks can't be changed from
    // here.
    if (KMO_Scene* s = scene(window)) {
      s->showOESecondary(over);
      s->showUESecondary(under);
    }
  }
  void setSharpeningEnabled(int window, bool enabled) override {
    if (KMO_Scene* s = scene(window)) s->sharpener.enabled = enabled;
  }
  void refreshSubview(int window) override {
    if (grid()) grid()->refreshSubview(window);
  }

  double primaryScale() const override {
    const KMO_View* v = grid() ? grid()->view(-1) : nullptr;
    return v ? v->transform().m11() : 1.0;
  }
  int shownImageIndex() const override {
    // The opening road is made after the controller, so it may still be null; -1 then stands for
    // no shown image.
    return p_.late.openingRoad() ? p_.late.openingRoad()->state().currentImageIndex : -1;
  }
  QString currentFile() const override {
    return p_.context.currentFile();
  }
  bool gridWithoutRawRead() const override { return p_.imageControls.isGridWithoutRawRead(); }
  QString selectedThumbnailFile() const override {
    return p_.thumbnailData ? p_.thumbnailData->selectedFileName(false) : QString();
  }

  bool imagePresent(int index) const override {
    // The index is tested before the array is read, so a shown index of -1 simply counts as not
    // present.
    return p_.rawProcessor && index >= 0 && index < 3 && p_.rawProcessor->images[index].holdsData();
  }
  bool hasRawData() const override {
    // Either flag on the first image is enough. This goes by the flags, whereas imagePresent()
    // asks whether the data is held.
    return p_.rawProcessor && (p_.rawProcessor->images[0].flags & (SUBIMAGE_DECODED | SUBIMAGE_EXISTS));
  }
  // From here down to reprocessFile() the processor is used without a null test. That holds
  // because copyToWindow(), copyFromOrSwapWithWindow() and copySettingsFromWindow() refuse to
  // start without one; a new entry point needs the same test.
  raw_processing_preset_t primaryPreset() const override { return p_.rawProcessor->processingPreset(); }
  float fullBLE() const override { return p_.rawProcessor->getFullBLE(); }
  float effectiveExposure() const override { return controls().effectiveExposure(); }
  void setExposure(float ev) override { p_.rawProcessor->manualExposure = ev; }
  int toneCurve() const override { return p_.rawProcessor->toneCurve; }
  void setToneCurve(int index) override { p_.rawProcessor->toneCurve = index; }
  int toneCurveIndex(const QString& name) const override { return KMO_RawProcessor::toneCurveIndex(name); }
  int toneCurveCount() const override { return tonecurve_count; }
  std::array<int, 2> crsContrastOf(int row) const override {
    // A row out of range reads the nearest end of the table: -1 gives row 0, and tonecurve_count
    // gives the last row.
    const tonecurve_t& curve = toneCurves[std::clamp(row, 0, tonecurve_count - 1)];
    return {curve.xmpValueA, curve.xmpValueB};
  }
  int colours() const override { return p_.rawProcessor->identity.colors; }
  int wbnameToCWBIndex(const QString& name) const override {
    return p_.rawProcessor->wbnameToCWBIndex(name);
  }
  float wbMatch(int index, const QVector<float>& coefficients) const override {
    return p_.rawProcessor->WBMatch(index, coefficients);
  }
  bool setCustomWB(const QVector<float>& coefficients) override {
    return p_.rawProcessor->setCustomWB(coefficients);
  }
  QVector<float> normalizedWbCoeffs() const override { return controls().normalizedWbCoeffs(); }
  void calcCCTandTint(int* temperature, int* tint) const override {
    p_.rawProcessor->calcCCTandTint(temperature, tint);
  }
  void reprocessFile() override { p_.rawProcessor->reprocessFile(); }

  bool actionChecked(const QString& id) const override {
    // An id missing from the map yields a null action, which counts as unchecked here and as
    // disabled in actionEnabled().
    const QAction* a = p_.keyact.action_map.value(id);
    return a && a->isChecked();
  }
  bool actionEnabled(const QString& id) const override {
    const QAction* a = p_.keyact.action_map.value(id);
    return a && a->isEnabled();
  }
  void setActionEnabled(const QString& id, bool enabled) override {
    p_.actions.setActionEnabled(id, enabled);
  }
  void setupMultiwindowMenus() override { windows_.setupMultiwindowMenus(); }
  void nextFile() override { images_.nextFile(); }
  bool listed(const QString& path) const override { return fileList_.rowOfPath(path) >= 0; }
  void beep() override { QApplication::beep(); }
  bool shiftHeld() const override { return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier; }
  void setPendingPreset(const raw_processing_preset_t& preset) override {
    // The preset waits in the opening state rather than in this port, which is gone when the call
    // returns. Without an opening road it is dropped.
    if (p_.late.openingRoad()) p_.late.openingRoad()->state().pendingPreset = preset;
  }
  void setRequestedImageIndex(int index) override {
    if (p_.late.openingRoad()) p_.late.openingRoad()->state().requestedImageIndex = index;
  }
  // The two bools are only flags; the index and the preset set by the methods above are kept in
  // the state of the same opening road.
  void openCopiedFile(const QString& path, bool requestedIndex, bool pendingPreset) override {
    if (p_.late.openingRoad())
      p_.late.openingRoad()->opening().openCopiedFile(path, requestedIndex, pendingPreset);
  }
  // The three false arguments are wrap, keepPanel and writeXMP, so the mode is set without any of
  // them.
  void setWBModeLogic(int index) override { controls().setWBModeLogic(index, false, false, false); }
  void displayExposureValue() override { controls().displayExposureValue(); }
  void showContrastName() override { controls().contrastChange(0); }
  void displayImage() override {
    if (p_.late.openingRoad()) p_.late.openingRoad()->display().displayImage(false);
  }
  void forceImageRefresh() override { p_.late.forceImageRefresh(false); }
  void turnOE() override { controls().turnOE(); }
  void updateStatsWindow() override { p_.late.infoPanels().updateStatsWindow(); }
  void setHistogramShift(float ev) override {
    if (!p_.gui.histogramWindow) return;
    // The shift is stored before drawing because drawHistogram() takes no argument.
    p_.gui.histogramWindow->evShift = ev;
    p_.gui.histogramWindow->drawHistogram();
  }
  void writeRPPS(unsigned flags) override { display_.writeRPPS(flags); }
  bool waitForProcessing(int tries, int tryMs, const QString& message, bool beep, bool checkThumbQueue) override {
    return p_.caches.waitForProcessing(tries, tryMs, message, beep, checkThumbQueue);
  }
  void clearProcessingLocks() override {
    if (p_.late.openingRoad()) p_.late.openingRoad()->lock().clearProcessingLocks_ex(false, false, false);
  }
  void setCFXMPData(const kmo_display_xmp_t& record, unsigned flags) override {
    display_.writeDisplayXMP(record, flags);
  }

 private:
  KMO_DisplayControls& controls() const { return display_.displayControls(); }
  KMO_ViewGrid* grid() const { return p_.gui.viewGrid; }
  KMO_ViewTitle* title(int window) const {
    // The range test keeps -1 and other numbers away from the grid, so the title-bar methods above
    // act on secondary windows only.
    return grid() && window >= 0 && window <= 2 ? grid()->title(window) : nullptr;
  }
  KMO_Scene* scene(int window) const { return grid() && window >= 0 && window <= 2 ? grid()->scene(window) : nullptr; }
  QVariant labelProperty(int window, const char* name) const {
    const KMO_ViewTitle* t = title(window);
    // The invalid QVariant becomes an empty path or index 0 in the callers, which therefore need
    // no null test of their own.
    return t && t->fileNameLabel ? t->fileNameLabel->property(name) : QVariant();
  }

  // Refers to the controller's own parts_ member, which outlives the port.
  const kmo_windows_parts_t& p_;
  KMO_WindowsController& windows_;
  kmo_display_service& display_;
  kmo_image_service& images_;
  const kmo_file_list_service& fileList_;
};

}  // namespace

void KMO_WindowsController::copyToWindow(int window, bool thenNextFile) {
  if (!parts_.rawProcessor) return;
  // The port is a named local because KMO_WindowCopy works through it; the KMO_WindowCopy itself
  // is a temporary that ends with the statement below.
  WindowCopyPort port(parts_, *this, display_, images_, fileList_);
  KMO_WindowCopy(prefs_, port).copyToWindow(window, thenNextFile);
}

// Copy and swap share this one path, told apart by `swap`. The menu commands pass an empty name,
// while the title-bar slots pass on the one they are given.
void KMO_WindowsController::copyFromOrSwapWithWindow(int window, const QString& name, bool swap) {
  if (!parts_.rawProcessor) return;
  WindowCopyPort port(parts_, *this, display_, images_, fileList_);
  KMO_WindowCopy(prefs_, port).copyFromOrSwapWithWindow(window, name, swap);
}

void KMO_WindowsController::copySettingsFromWindow(int window, unsigned mask) {
  if (!parts_.rawProcessor) return;
  WindowCopyPort port(parts_, *this, display_, images_, fileList_);
  KMO_WindowCopy(prefs_, port).copySettingsFromWindow(window, mask);
}
