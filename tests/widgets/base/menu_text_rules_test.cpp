/*
 * Checks the text and limit rules behind the menus as plain functions, with no window, action or
 * preference object. Most cases sit on a boundary: one value just inside a range and its neighbour
 * just outside, or an input that must fall back to a default. The tests share no state and can run
 * in any order.
 */
#include "widgets/base/menu_text_rules.h"

#include <gtest/gtest.h>

#include "widgets/base/batch_action_inputs.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/external_program_keys.h"


namespace {

using namespace menu_rules;

TEST(MenuTextRules, ExternalProgramNames) {
  // Slot numbers are held to 1 through 10, so 0 names slot 1 and 12 names slot 10.
  EXPECT_EQ(external_program_action_name(0, false), QStringLiteral("ExternalProg1"));
  EXPECT_EQ(external_program_action_name(12, true), QStringLiteral("Batch_ExternalProg10"));
  // The folder, the ".app" suffix and the arguments after the bar are dropped. The label "L" is
  // ignored because the flag before it is false.
  EXPECT_EQ(externalProgramName(QStringLiteral("/Applications/Foo Bar.app|-x"), false, QStringLiteral("L")),
            QStringLiteral("Foo Bar"));
  // An enabled but empty label falls back to the file name.
  EXPECT_EQ(externalProgramName(QStringLiteral("/usr/bin/tool"), true, QString()), QStringLiteral("tool"));
  EXPECT_EQ(externalProgramName(QStringLiteral("/usr/bin/tool"), true, QStringLiteral("Mine")), QStringLiteral("Mine"));
}

TEST(MenuTextRules, FeatureMasksAndRunLimit) {
  EXPECT_TRUE(featureMaskSatisfied(0, 0));
  // 9 needs bits 0 and 3. 0x1F has both; 0x1E lacks bit 0, so it fails.
  EXPECT_TRUE(featureMaskSatisfied(9, 0x1F));
  EXPECT_FALSE(featureMaskSatisfied(9, 0x1E));
  // Path length does not count against so few files: 100 x 100010 is over ten million, yet the run
  // is allowed.
  EXPECT_TRUE(batchRunAllowed(100, 100000));
  EXPECT_TRUE(batchRunAllowed(1000, 119));   // 1000 x 129
  EXPECT_FALSE(batchRunAllowed(1000, 120));  // 1000 x 130
}

TEST(MenuTextRules, TopMenuTitleLosesOnlyATakenMnemonic) {
  const QSet<QString> keys = {QStringLiteral("Key:Alt+F"), QStringLiteral("Key:Ctrl+A")};
  EXPECT_EQ(topMenuTitle(QStringLiteral("&File"), keys), QStringLiteral("File"));
  EXPECT_EQ(topMenuTitle(QStringLiteral("&Adjust"), keys), QStringLiteral("&Adjust"));
  // The sign comes from the first argument, not from the number, which is raised to 0.
  EXPECT_EQ(largeJumpText(false, -3), QStringLiteral("-0 files"));
}

// The exposure steps offered, and the row each step preference selects.
TEST(MenuTextRules, ExposureStepTableAndItsIndex) {
  const struct {
    const char* label;
    float step;
  } rows[] = {{"1/12 EV", 0.0833334f}, {"1/6 EV", 0.1666667f}, {"1/4 EV", 0.25f}, {"1/3 EV", 0.3333333f},
              {"1/2 EV", 0.5f},        {"1 EV", 1.0f},         {"2 EV", 2.0f}};
  // Stops here if the count differs, since the loop below indexes the table up to row 6.
  ASSERT_EQ(kManualEvStepCount, 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_STREQ(kManualEvSteps[i].label, rows[i].label) << i;
    EXPECT_FLOAT_EQ(kManualEvSteps[i].step, rows[i].step) << i;
  }
  const int indexes[][2] = {{-5, 0}, {0, 0}, {1, 1}, {5, 5}, {6, 6}, {7, 6}, {2000000, 6}};
  for (const auto& c : indexes) EXPECT_EQ(manualEvStepIndex(c[0]), c[1]) << c[0];
  const int clamps[][2] = {{-1, 0}, {0, 0}, {999999, 999999}, {1000000, 999999}};
  for (const auto& c : clamps) EXPECT_EQ(clamped(c[0]), c[1]) << c[0];
}

TEST(MenuTextRules, MenuTitlesAndTexts) {
  EXPECT_EQ(selectMenuTitle(-1), QStringLiteral("Select/Batch"));
  EXPECT_EQ(selectMenuTitle(0), QStringLiteral("Select/Batch"));
  EXPECT_EQ(selectMenuTitle(1), QStringLiteral("Select"));
  // With the first argument true the given folder name is ignored.
  EXPECT_EQ(clearRejectedText(true, QStringLiteral("_Trash")), QStringLiteral("Clear _Rejected subfolder"));
  EXPECT_EQ(clearRejectedText(false, QStringLiteral("_Trash")), QStringLiteral("Clear _Trash subfolder"));
  EXPECT_EQ(largeJumpText(true, 3), QStringLiteral("+3 files"));
  EXPECT_EQ(largeJumpText(false, 2), QStringLiteral("-2 files"));
  // A title of one character has no mnemonic to lose.
  const QSet<QString> keys = {QStringLiteral("Key:Alt+&")};
  EXPECT_EQ(topMenuTitle(QStringLiteral("&"), keys), QStringLiteral("&"));
  // The second character is itself the mnemonic, and Alt+& is taken; stripping the ampersands
  // leaves an empty title.
  EXPECT_EQ(topMenuTitle(QStringLiteral("&&"), keys), QString());
}

}  // namespace
