#pragma once
// An icon engine that draws an SVG document held in memory, at any size.
#include <QByteArray>
#include <QIconEngine>
#include <QString>

class KMO_SVGIconEngine : public QIconEngine {
 public:
  // The document as Latin-1 text.
  explicit KMO_SVGIconEngine(const QString& document);
  explicit KMO_SVGIconEngine(const QByteArray& document);

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  // A transparent pixmap of the size with the document drawn over all of it.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;

 private:
  QByteArray svg;
};
