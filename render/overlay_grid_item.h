#pragma once
// The image item of a display scene: the rectangle that stands for the image
// in scene coordinates. The image's pixels are drawn underneath it with
// OpenGL; the item paints its rectangle and, over the image, the overlay grid
// the user picked (golden-section lines or an even grid of columns and
// rows), one device pixel wide, black under white dashes so the lines show on
// any image at any zoom.
#include <QGraphicsRectItem>
#include <QLineF>
#include <QVector>

class OverlayGridItem : public QGraphicsRectItem {
 public:
  using QGraphicsRectItem::QGraphicsRectItem;
  ~OverlayGridItem() override;

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  bool emptyFlag = false;    // the placeholder of an empty scene: never a grid
  qint32 overlayIndex = -1;  // the chosen overlay grid, -1 for none
  qint32 overlayFlag = 0;    // 1: golden-section lines
  qint32 divX = 1;           // columns, 1..99
  qint32 divY = 1;           // rows, 1..99

 private:
  // The lines of the grid over `rect`, empty when no grid is drawn.
  QVector<QLineF> gridLines(const QRectF& rect) const;
  // One device pixel in item units on the painter's device.
  qreal lineWidth(const QPainter* painter) const;
};
