#pragma once
// The zoom commands of the main window: stepped zoom in and out, actual
// pixels, fit to screen and to width, the zoom display of the bottom bar
// with the primary view's drag mode, the zoom and position carried to the
// next file (zoom_next_file.cpp), and the toggle between a preset zoom and
// the zoom a window had before (toggle_zoom.cpp). A command acts on the
// primary window or, in its nearest-window form, on the window nearest to
// the pointer; zooming keeps the image point under the pointer in place
// while the pointer is over the visible image, else the visible centre.
// The main window's slots forward here.
#include <QPoint>
#include <QPointF>

#include "views/base/picture_zoom_info.h"
#include "views/zoom_ports.h"
#include "vocab/pref_key_t.h"

class KMO_Prefs;
class QGraphicsView;

class KMO_ZoomCommands {
 public:
  KMO_ZoomCommands(KMO_Prefs* prefs, KMO_ZoomViews* views, KMO_ZoomStatusPort* port);

  // `center` selects the nearest-window form and anchoring at the pointer;
  // `fromAction` tells a call from the "ZoomIn" or "ZoomOut" action, which
  // steps as "ZoomStep" says (every other caller walks the ladder).
  void zoomPlus_ex(bool center, bool fromAction = false);
  void zoomMinus_ex(bool center, bool fromAction = false);
  void actualPixels_ex(bool center);
  void fitScreenSize_ex(bool center);
  void fitScreenWidth();
  // Switches the window under the pointer between the toggle preset zoom
  // and the zoom it had before (toggle_zoom.cpp).
  void toggleZoom();
  void updateSBzoomAndCursor();
  // The primary view's zoom in image-pixel units; 1.0 without one.
  float currentViewZoom() const;

  // Captures the primary window's zoom and scroll positions.
  void fillPictureZoomInfo(pictureZoomInfo& info) const;
  // Applies `zoom` (image-pixel units) to the primary window and restores
  // the positions of the record.
  void setZoomAndPosition(const pictureZoomInfo& info, float zoom);

  // The point to centre on after zooming `view` to view scale `s` so that
  // the scene point under the global position `pointer` stays under it;
  // the point at the viewport centre when not `usePointer`.
  static QPointF zoomAnchorToScene(QGraphicsView* view, QPoint pointer, bool usePointer, float s);
  // Whether the scene point under the global position `pointer` lies in the
  // visible part of the image.
  static bool _mouseInPicture(QGraphicsView* view, QPoint pointer, bool log);

 private:
  void zoomStep(int direction, bool center, bool fromAction);
  // The view a command acts on and its window number.
  KMO_View_Base* target(bool center, int* window) const;
  // Zooms `view` to view scale `s`, centred on the anchor when the pointer
  // is inside the image, else on the old visible centre.
  void zoomAround(KMO_View_Base* view, double s, bool center);
  int setting(const pref_key_t& key) const;
  // The check marks of "FitToScreen" and "FitToWidth" and of the zoom-ratio button.
  void markFit(bool toScreen, bool toWidth, bool ratioButton);

  KMO_Prefs* prefs;
  KMO_ZoomViews* views;
  KMO_ZoomStatusPort* port;
};
