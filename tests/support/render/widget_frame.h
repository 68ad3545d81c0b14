#pragma once
// A scene in a graphics view with an OpenGL viewport, and the frame the
// view painted, read back from the widget's frame buffer.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <functional>
#include <stdexcept>

namespace kmo::test {

// Shows `scene` in `view` with `widget` as the view's OpenGL viewport (the
// view takes it over): no frame, no scroll bars, `size` pixels.
inline void showInGLView(QGraphicsView& view, QOpenGLWidget* widget, QGraphicsScene* scene, QSize size) {
  view.setViewport(widget);
  view.setFrameShape(QFrame::NoFrame);
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setScene(scene);
  view.resize(size);
  view.show();
}

// Asks the widget to repaint and lets events run until `painted` says the
// paint happened (the window system composes the widget when it is ready;
// at most five seconds).
inline void paintOnce(QOpenGLWidget* widget, const std::function<bool()>& painted) {
  widget->update();
  QElapsedTimer clock;
  clock.start();
  while (!painted() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// paintOnce, then the widget's frame, top row first.
inline QImage paintAndReadFrame(QOpenGLWidget* widget, const std::function<bool()>& painted) {
  paintOnce(widget, painted);
  widget->makeCurrent();
  const qreal ratio = widget->devicePixelRatioF();
  const int w = int(widget->width() * ratio), h = int(widget->height() * ratio);
  QImage image(w, h, QImage::Format_RGBA8888);
  QOpenGLFunctions* f = widget->context()->functions();
  f->glBindFramebuffer(GL_FRAMEBUFFER, widget->defaultFramebufferObject());
  f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  f->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  widget->doneCurrent();
  return image.mirrored();
}

// Waits until the widget has made its context (it does when first shown).
// The deadline is generous: on a loaded machine the first context can take
// many seconds.
inline bool waitForContext(QOpenGLWidget* widget) {
  QElapsedTimer clock;
  clock.start();
  while (!widget->isValid() && clock.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return widget->isValid();
}

// For fixtures, which cannot stop a test with an assertion: without a
// context the test fails with this exception instead of drawing through a
// null context.
inline void requireContext(QOpenGLWidget* widget) {
  if (!waitForContext(widget)) throw std::runtime_error("the GL widget made no context within 60 s");
}

}  // namespace kmo::test
