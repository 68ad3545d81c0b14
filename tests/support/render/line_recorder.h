#pragma once
// A paint device that records what a painter draws on it instead of
// rasterising: the lines with the pen they were drawn with, and the
// rectangles. Primitives arrive in the painter's own coordinates (the engine
// claims every feature, so QPainter hands nothing over transformed).
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QVector>

namespace kmo::test {

struct RecordedLine {
  QLineF line;
  QPen pen;
};

class LineRecorder : public QPaintDevice {
 public:
  // `pixelRatio` is what the device reports as its device pixel ratio.
  explicit LineRecorder(int pixelRatio = 1, QSize size = QSize(4000, 4000))
      : engine_(this), ratio_(pixelRatio), size_(size) {}
  ~LineRecorder() override = default;

  QPaintEngine* paintEngine() const override { return &engine_; }
  const QVector<RecordedLine>& lines() const { return lines_; }
  const QVector<QRectF>& rects() const { return rects_; }
  void clear() {
    lines_.clear();
    rects_.clear();
  }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return INT_MAX;
      case PdmDevicePixelRatio:
        return ratio_;
      case PdmDevicePixelRatioScaled:
        return int(ratio_ * devicePixelRatioFScale());
      default:
        return 0;
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    explicit Engine(LineRecorder* owner) : QPaintEngine(AllFeatures), owner_(owner) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
      if (state.state() & DirtyPen) pen_ = state.pen();
    }
    void drawLines(const QLineF* lines, int count) override {
      for (int i = 0; i < count; ++i) owner_->lines_.append({lines[i], pen_});
    }
    void drawLines(const QLine* lines, int count) override {
      for (int i = 0; i < count; ++i) owner_->lines_.append({QLineF(lines[i]), pen_});
    }
    void drawRects(const QRectF* rects, int count) override {
      for (int i = 0; i < count; ++i) owner_->rects_.append(rects[i]);
    }
    void drawRects(const QRect* rects, int count) override {
      for (int i = 0; i < count; ++i) owner_->rects_.append(QRectF(rects[i]));
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return User; }

   private:
    LineRecorder* owner_;
    QPen pen_;
  };

  mutable Engine engine_;
  int ratio_;
  QSize size_;
  QVector<RecordedLine> lines_;
  QVector<QRectF> rects_;
};

}  // namespace kmo::test
