// The share context reserved before the application object is made on X11:
// once its start has finished it is valid, it and its share group belong to
// the main thread, and a context made afterwards shares with it, as the
// image views' contexts do.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QThread>

#include "app/base/share_context_start.h"

void qt_gl_set_global_share_context(QOpenGLContext* context);
QOpenGLContext* qt_gl_global_share_context();

namespace share_context_start_gl_test {
namespace {

TEST(ShareContextStartGL, OnX11TheReservedContextIsMadeAndSharedWith) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  // The application object's own share context steps aside for the test.
  QOpenGLContext* const own = qt_gl_global_share_context();
  qt_gl_set_global_share_context(nullptr);
  KMO_ShareContextStart::reserve();
  QOpenGLContext* const reserved = qt_gl_global_share_context();
  ASSERT_NE(reserved, nullptr);
  {
    KMO_ShareContextStart start;
    ASSERT_EQ(start.context(), reserved);
    ASSERT_TRUE(start.finish());
    EXPECT_TRUE(reserved->isValid());
    EXPECT_EQ(reserved->thread(), QThread::currentThread());
    ASSERT_NE(reserved->shareGroup(), nullptr);
    EXPECT_EQ(reserved->shareGroup()->thread(), QThread::currentThread());
    QOpenGLContext later;
    later.setShareContext(QOpenGLContext::globalShareContext());
    ASSERT_TRUE(later.create());
    EXPECT_TRUE(QOpenGLContext::areSharing(&later, reserved));
  }
  EXPECT_EQ(qt_gl_global_share_context(), nullptr);
  qt_gl_set_global_share_context(own);
}

}  // namespace
}  // namespace share_context_start_gl_test
