#include "browse/filelist/base/subfolder_collection.h"

#include <gtest/gtest.h>

#include "browse/filelist/base/event_pass_timing.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

TEST(SubfolderCollection, DuplicateTextShowsTenPathsAndCountsTheRest) {
  QStringList twelve;
  for (int i = 0; i < 12; ++i) twelve << QStringLiteral("/p/%1").arg(i);
  const QString text = duplicateFoldersText(twelve);
  EXPECT_TRUE(text.endsWith("<p>/p/0<br/>/p/1<br/>/p/2<br/>/p/3<br/>/p/4<br/>/p/5<br/>/p/6<br/>/p/7<br/>/p/8<br/>/p/9"
                            "<br/>... and 2 more folder(s)"));
  EXPECT_FALSE(duplicateFoldersText(twelve.mid(0, 10)).contains("more folder"));
}

TEST(SubfolderCollection, DuplicateLabelWidthFollowsTheLongestPathWithinBounds) {
  struct Case {
    int length, width;
  };
  for (const Case& c : {Case{3, 45}, Case{50, 50}, Case{90, 60}}) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(duplicateFoldersLabelWidth({"/a", QString(c.length, 'x')}), c.width);
  }
}

TEST(SubfolderCollection, FolderPhaseRangeIsAtLeast3000) {
  EXPECT_EQ(folderPhaseRange(100, 1000), 3000);
  EXPECT_EQ(folderPhaseRange(100, 10000), 10100);
  EXPECT_EQ(folderPhaseRange(0, 0), 3000);
}

TEST(EventPassTiming, RunsOnlyOnceTheIntervalHasPassed) {
  struct Case {
    qint64 lastRun, now;
    bool due;
    qint64 after;
  };
  const Case cases[] = {
      {0, 5000, true, 5000},      // the first pass runs at once
      {5000, 5050, false, 5000},  // within 100 ms: nothing, unchanged
      {5000, 5100, false, 5000},  // exactly the interval is not past it
      {5000, 5101, true, 5101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    qint64 lastRun = c.lastRun;
    EXPECT_EQ(eventPassDue(lastRun, 100, c.now), c.due);
    EXPECT_EQ(lastRun, c.after);
  }
}

}  // namespace
