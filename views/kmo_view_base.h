#pragma once
// KMO_View_Base: the zoom-holding half of an image window's graphics view.
// It keeps the window's fit mode and the two factors that relate its view
// scale to actual pixels (one image pixel on one device pixel), fits the
// image to the window, sets an explicit zoom, takes a zoom and centre
// handed over from a locked window without echoing it back, and reports
// every change of zoom or visible centre. The view's transform is always a
// pure scale; its zoom is the transform's m11.
#include <QGraphicsView>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QTransform>

#include "render/kmo_scene_image_holder.h"
#include "views/base/kmo_view_fitmode.h"

class KMO_Prefs;
class QGraphicsRectItem;

class KMO_View_Base : public QGraphicsView, public KMO_SceneImageHolder {
  Q_OBJECT
 public:
  KMO_View_Base(KMO_Prefs* prefs, QWidget* parent = nullptr);

  // The view scale that fits the image into `size` in fit mode `mode`.
  float fitToZoomRatio(QSize size, unsigned mode) const;
  // Applies the fit of the current fit mode to `size`; a user action is
  // also reported as an interaction.
  void fitImageToScreenSize(QSize size, bool userAction);
  // An explicit zoom (view scale); the fit mode becomes 0.
  void zoom(double z);
  // A fit mode, or a zoom and centre, handed over from another window.
  void reposition(KMO_View_Fitmode mode, double zoom, QPointF centre);
  // Width and height of the image item in scene coordinates; 1 x 1 without one.
  QSizeF getimgsz() const;
  // Whether the viewport point lies on the image.
  bool pointOnImage(QPoint p) const;
  // The current zoom: the transform's m11.
  double currentZoom() const { return transform().m11(); }
  // Whether a quick zoom is running.
  bool quickZoomRunning() const { return savedMatrix.m11() > 0; }
  // Applies the scroll-bar policy to both scroll bars.
  void applyScrollBarPolicy();

  // KMO_SceneImageHolder
  void setImageItem(OverlayGridItem* item) override;

  Qt::ScrollBarPolicy scrollBarPolicy = Qt::ScrollBarAlwaysOff;
  int scrollBarWidth = 10;            // kept free for a vertical bar when fitting the width
  KMO_View_Fitmode fitMode = KMO_FIT_SCREEN;
  float pixelRatio = 1.0f;            // device pixels per logical pixel
  float imageScaleFactor = 1.0f;      // full-size image pixels per scene unit
  QGraphicsRectItem* imageItem = nullptr;  // the scene's image item, not owned
  KMO_Prefs* prefs;                   // not owned
  int windowNumber = 0;               // -1 primary, 0..2 secondary windows
  QTransform savedMatrix;             // before a quick zoom; all -1 when none
  double lastZoom = 1.0;              // last reported zoom
  QPointF lastCenter;                 // last reported centre

 signals:
  void ev_Resized();
  void ev_Repainted(int window, KMO_View_Fitmode mode, QPointF centre, double zoom);
  void ev_UserInteracted(int window);

 public slots:
  void scrollBarTouched();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  // The scene point under the viewport centre.
  QPointF viewportCentreOnScene() const;
  // Sets the transform to the pure scale `s`.
  void setPureScale(double s);
  // Marks the saved matrix as none.
  void clearSavedMatrix();
};
