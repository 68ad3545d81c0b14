// The catalogue of statistics rows: every code with its name and whether
// it can be checked, and the group names.
#include "thumbnails/base/stat_rows.h"

#include <gtest/gtest.h>

namespace {

TEST(StatRows, EveryRowWithItsNameAndCheckability) {
  // Position matters as well as content: the loop below compares entry i with row i of the
  // catalogue, so a new row must be put in at the same place here.
  const struct {
    unsigned code;
    const char* name;
    int checkable;
  } expected[] = {
      {0x101, "Total files", 0},  {0x106, "Metadata unread", 0}, {0x107, "Locked/Read-only", 1},
      {0x108, "Selected", 1},     {0x201, "Reject", 1},          {0x202, "Not set", 1},
      {0x203, "*", 1},            {0x204, "**", 1},              {0x205, "***", 1},
      {0x206, "****", 1},         {0x207, "*****", 1},           {0x301, "Not set", 1},
      {0x302, "Label 1", 1},      {0x303, "Label 2", 1},         {0x304, "Label 3", 1},
      {0x305, "Label 4", 1},      {0x306, "Label 5", 1},         {0x401, "Today", 1},
      {0x402, "Yesterday", 1},    {0x403, "Last week", 1},       {0x404, "Last month", 1},
      {0x405, "This year", 1},    {0x406, "Past", 1},            {0x407, "No timestamp", 1},
  };
  const int count = int(sizeof expected / sizeof expected[0]);
  // Fatal on purpose: with a shorter catalogue the loop would read past its end.
  ASSERT_EQ(statRowCount, count);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(statRows[i].code, expected[i].code);
    EXPECT_STREQ(statRows[i].name, expected[i].name);
    EXPECT_EQ(statRows[i].checkable, expected[i].checkable);
    // The end mark is exclusive: the last code, 0x407, lies just below 0x408.
    EXPECT_LT(statRows[i].code, unsigned(STAT_CODE_END));
  }
  // The first "Not set" is the rating's: a name is found by its code.
  EXPECT_EQ(rowname(0x202), QStringLiteral("Not set"));
  EXPECT_EQ(rowname(0x101), QStringLiteral("Total files"));  // the first row
  EXPECT_EQ(rowname(0x207), QStringLiteral("*****"));
  EXPECT_EQ(rowname(0x407), QStringLiteral("No timestamp"));
  // The gaps inside a group (0x102), the codes just past a group's last row (0x208, 0x307) and
  // group zero all give a null string, not merely an empty one.
  for (unsigned unknown : {0u, 0x100u, 0x102u, 0x208u, 0x307u, 0x408u}) EXPECT_TRUE(rowname(unknown).isNull()) << unknown;
}

TEST(StatRows, CodesSplitIntoGroupAndRow) {
  EXPECT_EQ(statsGroups, (QStringList{"Files/metadata", "XMP Rating", "XMP Label", "EXIF timestamp"}));
  EXPECT_EQ(statGroup(0x305), 3u);
  EXPECT_EQ(statRowNumber(0x305), 5u);
  // Each part is one byte: 0x1FF07 gives group 0xFF and row 7, and the bit above the group byte is
  // dropped.
  EXPECT_EQ(statGroup(0x1FF07), 0xFFu);
  EXPECT_EQ(statRowNumber(0x1FF07), 7u);
  const unsigned named[] = {STAT_TOTAL,       STAT_UNREAD,   STAT_LOCKED,     STAT_SELECTED,
                            STAT_REJECT,      STAT_RATING_NONE, STAT_RATING_1, STAT_LABEL_NONE,
                            STAT_DATE_TODAY,  STAT_DATE_PAST,   STAT_NO_TIMESTAMP};
  const unsigned values[] = {0x101, 0x106, 0x107, 0x108, 0x201, 0x202, 0x203, 0x301, 0x401, 0x406, 0x407};
  // The 11 is the length of both arrays, which pair up by position.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(named[i], values[i]) << i;
  EXPECT_EQ(unsigned(STAT_CODE_END), 0x408u);
}

}  // namespace
