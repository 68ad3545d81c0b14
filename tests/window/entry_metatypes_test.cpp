// The queued-signal types registered before main runs.
#include "window/entry_metatypes.h"

#include <QMetaType>

#include <gtest/gtest.h>

namespace {

TEST(EntryMetaTypes, EveryNameIsKnownAndRegisteredOnce) {
  const KMO_EntryMetaTypes& ids = registerEntryMetaTypes();
  // The same object must come back from a second call, so the ids handed out earlier stay valid.
  EXPECT_EQ(&registerEntryMetaTypes(), &ids);
  ASSERT_EQ(kmo_entry_metatype_count, 14);
  for (int i = 0; i < kmo_entry_metatype_count; ++i) {
    SCOPED_TRACE(kmo_entry_metatype_names[i]);
    // The lookup goes by the exact text of the name, and a name that was not registered gives
    // UnknownType.
    EXPECT_NE(QMetaType::type(kmo_entry_metatype_names[i]), int(QMetaType::UnknownType));
  }
  EXPECT_EQ(QMetaType::type("JpegItemPtr"), ids.jpegItemPtr);
  EXPECT_EQ(QMetaType::type("QList<KMO_MountInfo>"), ids.mountList);
  EXPECT_EQ(QMetaType::type("QList<QFileInfo>"), ids.fileInfoList);
}

}  // namespace
