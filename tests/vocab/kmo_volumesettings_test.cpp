#include "vocab/kmo_volumesettings.h"

#include <gtest/gtest.h>

TEST(VolumeSettings, SerialiseAndReadBackKeepsNameCountsAndSetsOverride) {
  KMO_VolumeSettings card;
  card.volume = QStringLiteral("/Volumes/CARD Ü");
  card.filePrefetch = 4;
  card.thumbPrefetch = 2;
  const QStringList stored = volumeSerialize({card});
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0], QString::fromLatin1(card.volume.toUtf8().toBase64()) + ";4;2");

  const QList<KMO_VolumeSettings> back = volumeDeserialize(stored);
  ASSERT_EQ(back.size(), 1);
  EXPECT_EQ(back[0].volume, card.volume);
  EXPECT_EQ(back[0].filePrefetch, 4);
  EXPECT_EQ(back[0].thumbPrefetch, 2);
  EXPECT_TRUE(back[0].override);
}

TEST(VolumeSettings, MalformedItemsAreSkippedOthersKeptInOrder) {
  const QString name = QString::fromLatin1(QByteArray("/a").toBase64());
  const QStringList stored = {
      name + ";1",           // two fields
      name + ";x;2",         // count not a number
      name + ";1;2;3",       // four fields
      name + ";0;-5",        // defaults: accepted
      "!!!;3;4",             // undecodable name: accepted, empty
      "",                    // nothing
  };
  const QList<KMO_VolumeSettings> back = volumeDeserialize(stored);
  ASSERT_EQ(back.size(), 2);
  EXPECT_EQ(back[0].volume, "/a");
  EXPECT_EQ(back[0].filePrefetch, 0);
  EXPECT_EQ(back[0].thumbPrefetch, -5);
  EXPECT_EQ(back[1].volume, "");
  EXPECT_EQ(back[1].filePrefetch, 3);
  EXPECT_TRUE(volumeDeserialize({}).isEmpty());
}
