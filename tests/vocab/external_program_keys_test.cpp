/*
 * Checks that key names are built from a slot limited to 1 to 10: 0 and -3 give slot 1, 11 gives
 * slot 10.
 */
#include "vocab/external_program_keys.h"

#include <gtest/gtest.h>

TEST(ExternalProgramKeys, SlotIsClampedToOneToTen) {
  EXPECT_EQ(external_program_key(0).text(), "ExternalProg1");
  EXPECT_EQ(external_program_key(7).text(), "ExternalProg7");
  EXPECT_EQ(external_program_batch_support_key(11).text(), "ExternalProgBatchSupport10");
  EXPECT_EQ(external_program_custom_label_enabled_key(-3).text(), "ExternalProgCustomLabelEnabled1");
  EXPECT_EQ(external_program_custom_label_string_key(10).text(), "ExternalProgCustomLabelString10");
}
