/*
 * Checks that each sleep or wake call raises its own signal, on the shared instance and on a
 * separate one, where true means sleep and false wake. A file URL passes through the patch call
 * unchanged.
 */
#include "window/power_notifier.h"

#include <gtest/gtest.h>

TEST(PowerNotifier, OneInstanceEmitsEachEventOnce) {
  PowerNotifier* n = PowerNotifier::getInstance();
  ASSERT_EQ(n, PowerNotifier::getInstance());
  int sleeps = 0, wakes = 0;
  auto a = QObject::connect(n, &PowerNotifier::SystemSleep, [&] { ++sleeps; });
  auto b = QObject::connect(n, &PowerNotifier::SystemWake, [&] { ++wakes; });
  n->OnSystemSleep();
  EXPECT_EQ(sleeps, 1);
  EXPECT_EQ(wakes, 0);
  n->OnSystemWake();
  EXPECT_EQ(wakes, 1);
  // The shared instance outlives this test, while the lambdas refer to its local counters.
  QObject::disconnect(a);
  QObject::disconnect(b);
}

TEST(PowerNotifier, LoginManagerSignalMapsToSleepAndWake) {
  PowerNotifier n;
  int sleeps = 0, wakes = 0;
  QObject::connect(&n, &PowerNotifier::SystemSleep, [&] { ++sleeps; });
  QObject::connect(&n, &PowerNotifier::SystemWake, [&] { ++wakes; });
  // Called by name, so the method must stay known to Qt's meta-object system under this spelling.
  ASSERT_TRUE(QMetaObject::invokeMethod(&n, "prepareForSleep", Q_ARG(bool, true)));
  ASSERT_TRUE(QMetaObject::invokeMethod(&n, "prepareForSleep", Q_ARG(bool, false)));
  EXPECT_EQ(sleeps, 1);
  EXPECT_EQ(wakes, 1);
}

TEST(PowerNotifier, DroppedUrlsStayAsTheyAre) {
  QUrl url(QStringLiteral("file:///home/me/a.cr3"));
  macPatchUrl(url);
  EXPECT_EQ(url, QUrl(QStringLiteral("file:///home/me/a.cr3")));
}
