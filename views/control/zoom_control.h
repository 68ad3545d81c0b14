#pragma once
// The zoom commands of the display menus and of the bottom bar's zoom
// items. The zoom work is the window's KMO_ZoomCommands, made with the
// opening road; this object answers what those commands ask of the window
// around them: the primary image, the pixel ratio, the check marks and the
// bottom bar's zoom item.
#include <QObject>

#include "views/control/display_controller.h"
#include "views/zoom_ports.h"

class KMO_ZoomCommands;

class KMO_ZoomControl : public QObject, private KMO_ZoomStatusPort {
  Q_OBJECT

 public:
  KMO_ZoomControl(const kmo_display_parts_t& parts, QObject* parent);

  // What the window's zoom commands see of the window around them.
  KMO_ZoomStatusPort& statusPort() { return *this; }
  // The window's zoom commands (null until made, and once gone).
  KMO_ZoomCommands* commands() const;

 public slots:
  // Commands of the action table and of the bottom bar's zoom buttons.
  void zoomPlus();
  void zoomMinus();
  void actualPixels();
  void fitScreenSize();
  void fitScreenWidth();
  void toggleZoom();
  void fitScreenSize_toolbar();
  // The zoom display of the bottom bar and the view's cursor follow the
  // main view's size.
  void updateSBzoomAndCursor();

 private:
  bool shownImageScale(float* scale) const override;
  bool anyImageHeld() const override;
  float pixelRatio() const override;
  QPoint cursorPosition() const override;
  void setActionChecked(const QString& name, bool on) override;
  void setZoomRatioChecked(bool on) override;
  // Logs each new text.
  void setZoomRatioText(const QString& text) override;
  void enableZoomButtons() override;
  // The busy cursor of a file open, over the primary view.
  void restoreCursor(bool force, Qt::CursorShape shape) override;

  const kmo_display_parts_t parts_;
};
