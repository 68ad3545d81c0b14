#include "vocab/external_program_keys.h"

#include <gtest/gtest.h>

TEST(ExternalProgramKeys, SlotIsClampedToOneToTen) {
  EXPECT_EQ(external_program_key(0), "ExternalProg1");
  EXPECT_EQ(external_program_key(7), "ExternalProg7");
  EXPECT_EQ(external_program_batch_support_key(11), "ExternalProgBatchSupport10");
  EXPECT_EQ(external_program_custom_label_enabled_key(-3), "ExternalProgCustomLabelEnabled1");
  EXPECT_EQ(external_program_custom_label_string_key(10), "ExternalProgCustomLabelString10");
}
