#include "app/base/share_context_start.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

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
  // Made on the main thread: made on a thread of its own beside the window's
  // construction, the start could hang for good (seen twice in some forty
  // starts under the address sanitizer, right after the preferences were
  // loaded).
  valid_ = context_->create();
}

bool KMO_ShareContextStart::finish() { return valid_; }

KMO_ShareContextStart::~KMO_ShareContextStart() {
  finish();
  if (!context_) return;
  if (qt_gl_global_share_context() == context_) qt_gl_set_global_share_context(nullptr);
  delete context_;
}
