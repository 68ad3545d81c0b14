/*
 * A default job, with neither file set, counts as empty.
 */
#include <gtest/gtest.h>

#include "metadata/metadata_queue_item.h"

TEST(MetadataRecords, EmptyJobHasNoPaths) { EXPECT_TRUE(MetadataQueueItem().isEmpty()); }
