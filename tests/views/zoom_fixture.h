#pragma once
// The zoom commands over one primary view (and secondary views a test
// adds), with the main window around them faked: the shown image's scale,
// the check marks and the zoom-ratio button as the bottom bar would show
// them, and the nearest window the pointer picks.
#include <QMap>

#include "tests/views/view_fixture.h"
#include "views/zoom_commands.h"

namespace kmo::test {

// The main window around the commands: the shown image's scale, the check
// marks and the zoom-ratio button as the bottom bar would show them.
struct FakePort : KMO_ZoomStatusPort {
  float imageScale = 1.0f;
  bool shown = true;
  float ratio = 1.0f;
  QPoint cursor;
  QMap<QString, bool> checks;
  bool ratioChecked = false;
  QString ratioText;
  int enabled = 0;
  int cursorRestores = 0;

  bool shownImageScale(float* scale) const override {
    *scale = imageScale;
    return shown;
  }
  bool anyImageHeld() const override { return shown; }
  float pixelRatio() const override { return ratio; }
  QPoint cursorPosition() const override { return cursor; }
  void setActionChecked(const QString& name, bool on) override { checks[name] = on; }
  void setZoomRatioChecked(bool on) override { ratioChecked = on; }
  void setZoomRatioText(const QString& text) override { ratioText = text; }
  void enableZoomButtons() override { ++enabled; }
  void restoreCursor(bool, Qt::CursorShape) override { ++cursorRestores; }
};

// The primary view, and one secondary view that is nearest when set.
struct FakeViews : KMO_ZoomViews {
  KMO_View_Base* primary = nullptr;
  KMO_View_Base* nearest = nullptr;
  int nearestWindow = 0;
  bool noViewFound = false;  // the search finds no view, its window number left behind

  KMO_View_Base* primaryView() const override { return primary; }
  KMO_View_Base* findNearestView(QPoint, int* window) const override {
    *window = nearest || noViewFound ? nearestWindow : -1;
    if (noViewFound) return nullptr;
    return nearest ? nearest : primary;
  }
  float toggleZooms[4] = {};
  float& rememberedToggleZoom(int window) override { return toggleZooms[window + 1]; }
};

struct CommandsFixture : ViewFixture {
  FakePort port;
  FakeViews views;
  KMO_ZoomCommands commands{&prefs, &views, &port};

  CommandsFixture(double width = 3000, double height = 2000) : ViewFixture(width, height) {
    view.windowNumber = -1;
    views.primary = &view;
  }
  double percent() const { return view.currentZoom() * 100; }
  QPoint globalAt(QPointF scenePoint) const { return view.viewport()->mapToGlobal(onViewport(scenePoint)); }
};

}  // namespace kmo::test
