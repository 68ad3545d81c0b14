#include "render/overlay_grid_item.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPen>

namespace {

// The golden section divides a side at 1 / 2.618 from either end; the
// divisor is kept in single precision.
constexpr float kGoldenDivisor = 2.618f;

// Lines at x + i * (w / count) for i in 1 .. count - 1, the step and its
// multiples in single precision.
void addVerticals(QVector<QLineF>& lines, const QRectF& r, int count) {
  const float step = float(r.width() / count);
  for (int i = 1; i < count; ++i) {
    const qreal x = r.x() + qreal(float(i) * step);
    lines.append(QLineF(x, r.y(), x, r.y() + r.height()));
  }
}

void addHorizontals(QVector<QLineF>& lines, const QRectF& r, int count) {
  const float step = float(r.height() / count);
  for (int j = 1; j < count; ++j) {
    const qreal y = r.y() + qreal(float(j) * step);
    lines.append(QLineF(r.x(), y, r.x() + r.width(), y));
  }
}

}  // namespace

OverlayGridItem::~OverlayGridItem() = default;

QVector<QLineF> OverlayGridItem::gridLines(const QRectF& r) const {
  QVector<QLineF> lines;
  if (emptyFlag || (overlayFlag == 0 && (divX < 2 || divY < 2))) return lines;
  if (r.width() < 1 || r.height() < 1) return lines;
  if (overlayFlag != 0) {
    const qreal d = r.width() / qreal(kGoldenDivisor);
    const qreal e = r.height() / qreal(kGoldenDivisor);
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    lines << QLineF(x + d, y, x + d, y + h) << QLineF(x + w - d, y, x + w - d, y + h)
          << QLineF(x, y + e, x + w, y + e) << QLineF(x, y + h - e, x + w, y + h - e);
    return lines;
  }
  addVerticals(lines, r, divX);
  addHorizontals(lines, r, divY);
  return lines;
}

qreal OverlayGridItem::lineWidth(const QPainter* painter) const {
  // The zoom of the scene's first view; a view that shows nothing of the
  // image (zoom 0) would give an endless width, so it counts as 1.
  qreal scale = 1.0;
  if (const QGraphicsScene* s = scene(); s && !s->views().isEmpty()) scale = s->views().first()->transform().m11();
  if (!(scale > 0)) scale = 1.0;
  int ratio = painter->device() ? painter->device()->devicePixelRatio() : 1;
  ratio = ratio >= 3 ? 2 : ratio < 1 ? 1 : ratio;
  return 1.0 / ratio / scale;
}

void OverlayGridItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
  if (emptyFlag) {
    QGraphicsRectItem::paint(painter, option, widget);
  } else {
    // Over a shown image only the frame is drawn: even at the item's faint
    // opacity its fill would tint the image's pixels by a few levels.
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect());
  }
  const QVector<QLineF> lines = gridLines(rect());
  if (lines.isEmpty()) return;
  const qreal width = lineWidth(painter);

  painter->save();
  // Qt 5.15 folds its high-quality antialiasing hint into this one.
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setOpacity(1.0);
  painter->setPen(QPen(QBrush(Qt::black), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  for (const QLineF& line : lines) painter->drawLine(line);
  QPen dashes(QBrush(Qt::white), width, Qt::CustomDashLine, Qt::FlatCap, Qt::BevelJoin);
  dashes.setDashPattern({5, 5});
  dashes.setDashOffset(3);
  painter->setPen(dashes);
  for (const QLineF& line : lines) painter->drawLine(line);
  painter->restore();
}
