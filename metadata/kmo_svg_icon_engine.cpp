/*
 * Keeps an SVG document as bytes and parses it afresh in each paint, so icons are drawn at the
 * requested size; pixmap goes through paint as well.
 */
#include "metadata/kmo_svg_icon_engine.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

KMO_SVGIconEngine::KMO_SVGIconEngine(const QString& document) : svg(document.toLatin1()) {}

KMO_SVGIconEngine::KMO_SVGIconEngine(const QByteArray& document) : svg(document) {}

void KMO_SVGIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
  QSvgRenderer renderer(svg);
  // QRect::right() is left + width - 1, so 1.0 is added: a 32-wide rect at 0 has right 31 and
  // gives 32.
  renderer.render(painter, QRectF(rect.left(), rect.top(), rect.right() - rect.left() + 1.0,
                                  rect.bottom() - rect.top() + 1.0));
}

QPixmap KMO_SVGIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(0);
  QPixmap result = QPixmap::fromImage(image, Qt::NoFormatConversion);
  QPainter painter(&result);
  paint(&painter, QRect(0, 0, size.width(), size.height()), mode, state);
  return result;
}

QIconEngine* KMO_SVGIconEngine::clone() const { return new KMO_SVGIconEngine(svg); }
