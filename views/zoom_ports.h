#pragma once
// What the zoom commands need of the main window: the image windows, and
// the bottom bar with the main window's state around it.
#include <QPoint>
#include <QString>
#include <Qt>

class KMO_View_Base;

// The image windows the zoom commands act on.
class KMO_ZoomViews {
 public:
  virtual ~KMO_ZoomViews() = default;
  // The primary window's view, or null.
  virtual KMO_View_Base* primaryView() const = 0;
  // The view nearest to a global point and its window number, -1 for the
  // primary window.
  virtual KMO_View_Base* findNearestView(QPoint globalPosition, int* window) const = 0;
  // The zoom the toggle remembers for a window (-1 primary, 0..2
  // secondary): image-pixel units, -1 for a fit to the window, 0 while
  // nothing is remembered.
  virtual float& rememberedToggleZoom(int window) = 0;
};

// The main window around the zoom commands: its shown image, its pixel
// ratio, its check marks and the bottom bar's zoom item.
class KMO_ZoomStatusPort {
 public:
  virtual ~KMO_ZoomStatusPort() = default;
  // The scale of the shown image of the main raw processor; false when no
  // image is shown.
  virtual bool shownImageScale(float* scale) const = 0;
  // Whether the main raw processor holds any of its three images.
  virtual bool anyImageHeld() const = 0;
  // The pixel ratio the main window last wrote into the views.
  virtual float pixelRatio() const = 0;
  // The pointer's global position.
  virtual QPoint cursorPosition() const = 0;
  // Sets the check mark of a named action when it differs.
  virtual void setActionChecked(const QString& name, bool on) = 0;
  virtual void setZoomRatioChecked(bool on) = 0;
  virtual void setZoomRatioText(const QString& text) = 0;
  // Enables the zoom-ratio, zoom-in and zoom-out buttons.
  virtual void enableZoomButtons() = 0;
  virtual void restoreCursor(bool force, Qt::CursorShape shape) = 0;
};
