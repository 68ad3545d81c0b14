/*
 * Renders an SVG through a transparent image into a pixmap, giving up early when the size or the
 * resource cannot be used.
 */
#include "thumbnails/thumb_svg.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerThumbSvgResources() {
  Q_INIT_RESOURCE(svg);
}

QPixmap kmo_render_svg(const QString& resource, QSize size) {
  // The static initialiser registers the resources once, before the first renderer looks up its
  // path.
  static const bool registered = (registerThumbSvgResources(), true);
  (void)registered;
  if (size.isEmpty()) return QPixmap();
  QSvgRenderer renderer(resource);
  if (!renderer.isValid()) return QPixmap();
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  return QPixmap::fromImage(image);
}
