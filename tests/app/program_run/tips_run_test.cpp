// The usage tips in the built program: the document made with it is found,
// so the second start (the first one asks nothing) opens the tips window at
// its first tip, and the window's page is not empty.
#include <gtest/gtest.h>

#include <QImage>

#include "tests/support/program_run.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_tips_run_test {

using kmo::test::ProgramRun;

constexpr int kStartMs = 120000;

TEST(TipsRun, SecondStartOpensTheTipsWindowOnItsFirstTip) {
  ProgramRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.output());
  EXPECT_FALSE(run.logContains(QStringLiteral("Tips file not readable")));
  ASSERT_TRUE(run.closePolitely(30000));

  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.output());
  const unsigned long tips = run.waitForWindow(QStringLiteral("Tip: How to Customize Kelmora"), 60000);
  ASSERT_NE(tips, 0u) << qPrintable(run.logLines().join('\n'));

  // The page is drawn: the screen holds the page's white with dark text.
  ASSERT_TRUE(ProgramRun::pollUntil(
      [&] {
        const QImage screen = run.grabScreen();
        int white = 0, text = 0;
        for (int y = 0; y < screen.height(); y += 2)
          for (int x = 0; x < screen.width(); x += 2) {
            const int g = qGray(screen.pixel(x, y));
            if (g > 245)
              ++white;
            else if (g < 90 && qBlue(screen.pixel(x, y)) > qRed(screen.pixel(x, y)) + 20)
              ++text;
          }
        return white > 50000 && text > 50;
      },
      30000))
      << "no tips page on the screen";
  EXPECT_TRUE(run.closePolitely(30000));
}

}  // namespace program_run_tips_run_test
