// The share context reserved before the application object and made
// beside the window: on a platform other than X11 it is made at once on
// the main thread; either way it holds the share context's place until its
// start ends, and ending it leaves no share context behind.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QThread>

#include "app/base/share_context_start.h"

void qt_gl_set_global_share_context(QOpenGLContext* context);
QOpenGLContext* qt_gl_global_share_context();

namespace share_context_start_test {
namespace {

TEST(ShareContextStart, OffX11TheReservedContextIsMadeAtOnceOnTheMainThreadAndEndedWithItsStart) {
  ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  QOpenGLContext* const before = qt_gl_global_share_context();
  qt_gl_set_global_share_context(nullptr);
  KMO_ShareContextStart::reserve();
  QOpenGLContext* const reserved = qt_gl_global_share_context();
  ASSERT_NE(reserved, nullptr);
  EXPECT_FALSE(reserved->isValid());
  {
    KMO_ShareContextStart start;
    EXPECT_EQ(start.context(), reserved);
    EXPECT_EQ(reserved->screen(), QGuiApplication::primaryScreen());
    EXPECT_EQ(start.finish(), reserved->isValid());
    EXPECT_EQ(reserved->thread(), QThread::currentThread());
    EXPECT_EQ(qt_gl_global_share_context(), reserved);
    // A second start finds nothing reserved and makes nothing.
    KMO_ShareContextStart again;
    EXPECT_EQ(again.context(), nullptr);
    EXPECT_FALSE(again.finish());
  }
  EXPECT_EQ(qt_gl_global_share_context(), nullptr);
  qt_gl_set_global_share_context(before);
}

// Without a reservation a start does nothing and leaves the share context
// in place.
TEST(ShareContextStart, WithoutAReservationNothingIsMadeOrEnded) {
  QOpenGLContext* const before = qt_gl_global_share_context();
  {
    KMO_ShareContextStart start;
    EXPECT_EQ(start.context(), nullptr);
    EXPECT_FALSE(start.finish());
  }
  EXPECT_EQ(qt_gl_global_share_context(), before);
}

}  // namespace
}  // namespace share_context_start_test
