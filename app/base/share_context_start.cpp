#include "app/base/share_context_start.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>

// The share context the GUI library keeps for AA_ShareOpenGLContexts.
void qt_gl_set_global_share_context(QOpenGLContext* context);
QOpenGLContext* qt_gl_global_share_context();

namespace {

// The context reserve() put in place, not yet made.
QOpenGLContext*& reserved() {
  static QOpenGLContext* context = nullptr;
  return context;
}

}  // namespace

void KMO_ShareContextStart::reserve() {
  if (reserved() || qt_gl_global_share_context()) return;
  reserved() = new QOpenGLContext;
  qt_gl_set_global_share_context(reserved());
}

KMO_ShareContextStart::KMO_ShareContextStart() {
  if (!reserved() || qt_gl_global_share_context() != reserved() || !qApp) return;
  context_ = reserved();
  reserved() = nullptr;
  // What the application object gives the context it makes.
  context_->setFormat(QSurfaceFormat::defaultFormat());
  context_->setScreen(QGuiApplication::primaryScreen());
  if (!context_->screen()) return;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    valid_ = context_->create();
    return;
  }
  QThread* main = QCoreApplication::instance()->thread();
  QOpenGLContext* context = context_;
  maker_ = std::thread([context, main, this] {
    valid_ = context->create();
    // The context's share group is made on this thread: it joins the
    // context's thread before this one ends.
    if (context->shareGroup()) context->shareGroup()->moveToThread(main);
  });
}

bool KMO_ShareContextStart::finish() {
  if (maker_.joinable()) maker_.join();
  return valid_;
}

KMO_ShareContextStart::~KMO_ShareContextStart() {
  finish();
  if (!context_) return;
  if (qt_gl_global_share_context() == context_) qt_gl_set_global_share_context(nullptr);
  delete context_;
}
