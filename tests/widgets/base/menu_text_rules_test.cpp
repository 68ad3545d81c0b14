#include "widgets/base/menu_text_rules.h"

#include <gtest/gtest.h>

#include "widgets/base/batch_action_inputs.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/external_program_keys.h"


namespace {

using namespace menu_rules;

TEST(MenuTextRules, ExternalProgramNames) {
  EXPECT_EQ(external_program_action_name(0, false), QStringLiteral("ExternalProg1"));
  EXPECT_EQ(external_program_action_name(12, true), QStringLiteral("Batch_ExternalProg10"));
  EXPECT_EQ(externalProgramName(QStringLiteral("/Applications/Foo Bar.app|-x"), false, QStringLiteral("L")),
            QStringLiteral("Foo Bar"));
  EXPECT_EQ(externalProgramName(QStringLiteral("/usr/bin/tool"), true, QString()), QStringLiteral("tool"));
  EXPECT_EQ(externalProgramName(QStringLiteral("/usr/bin/tool"), true, QStringLiteral("Mine")), QStringLiteral("Mine"));
}

TEST(MenuTextRules, FeatureMasksAndRunLimit) {
  EXPECT_TRUE(featureMaskSatisfied(0, 0));
  EXPECT_TRUE(featureMaskSatisfied(9, 0x1F));
  EXPECT_FALSE(featureMaskSatisfied(9, 0x1E));
  EXPECT_TRUE(batchRunAllowed(100, 100000));
  EXPECT_TRUE(batchRunAllowed(1000, 119));   // 1000 x 129
  EXPECT_FALSE(batchRunAllowed(1000, 120));  // 1000 x 130
}

TEST(MenuTextRules, TopMenuTitleLosesOnlyATakenMnemonic) {
  const QSet<QString> keys = {QStringLiteral("Key:Alt+F"), QStringLiteral("Key:Ctrl+A")};
  EXPECT_EQ(topMenuTitle(QStringLiteral("&File"), keys), QStringLiteral("File"));
  EXPECT_EQ(topMenuTitle(QStringLiteral("&Adjust"), keys), QStringLiteral("&Adjust"));
  EXPECT_EQ(largeJumpText(false, -3), QStringLiteral("-0 files"));
}

}  // namespace
