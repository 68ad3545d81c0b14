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

// Counts are decimal in both directions, whatever their width; each of the two
// counts on its own refuses an item it cannot read.
TEST(VolumeSettings, CountsReadAsDecimalAndEachCountCanRefuseTheItem) {
  const QString name = QString::fromLatin1(QByteArray("/v").toBase64());
  struct Case {
    QString item;
    bool kept;
    int filePrefetch, thumbPrefetch;
  };
  const Case cases[] = {
      {name + ";10;12", true, 10, 12},
      {name + ";19;99", true, 19, 99},
      {name + ";010;0010", true, 10, 10},  // leading zeros are not octal
      {name + ";7;x", false, 0, 0},        // thumbnail count alone unreadable
      {name + ";x;7", false, 0, 0},        // file count alone unreadable
      {name + ";0x10;3", false, 0, 0},     // no base prefixes
      {name + ";3;0x10", false, 0, 0},
      {name + ";;3", false, 0, 0},         // empty count
      {name + ";3;", false, 0, 0},
      {";5;6", true, 5, 6},                // empty name still a record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.toStdString());
    const QList<KMO_VolumeSettings> back = volumeDeserialize({c.item});
    ASSERT_EQ(back.size(), c.kept ? 1 : 0);
    if (!c.kept) continue;
    EXPECT_EQ(back[0].filePrefetch, c.filePrefetch);
    EXPECT_EQ(back[0].thumbPrefetch, c.thumbPrefetch);
    EXPECT_TRUE(back[0].override);
  }

  KMO_VolumeSettings wide;
  wide.volume = QStringLiteral("/w");
  wide.filePrefetch = 16;
  wide.thumbPrefetch = 32;
  const QList<KMO_VolumeSettings> back = volumeDeserialize(volumeSerialize({wide}));
  ASSERT_EQ(back.size(), 1);
  EXPECT_EQ(back[0].filePrefetch, 16);
  EXPECT_EQ(back[0].thumbPrefetch, 32);
}

// A record as made, before any stored choice: no override, both counts at
// the default; its stored form keeps those defaults, and reading it back marks
// it overridden.
TEST(VolumeSettings, DefaultRecordStoresDefaultsAndReadsBackOverridden) {
  const KMO_VolumeSettings fresh;
  EXPECT_FALSE(fresh.override);
  EXPECT_EQ(fresh.filePrefetch, -1);
  EXPECT_EQ(fresh.thumbPrefetch, -1);
  EXPECT_EQ(volumeSerialize({fresh}), QStringList{";-1;-1"});
  const QList<KMO_VolumeSettings> back = volumeDeserialize({";-1;-1"});
  ASSERT_EQ(back.size(), 1);
  KMO_VolumeSettings expected = fresh;
  expected.override = true;
  EXPECT_EQ(back[0], expected);
  EXPECT_FALSE(back[0] == fresh);
}

// The name ends at its first zero byte, including a zero in the first place;
// several records keep their order and each its own fields.
TEST(VolumeSettings, NameEndsAtItsFirstZeroByteAndRecordsKeepTheirOwnFields) {
  const auto b64 = [](const QByteArray& raw) { return QString::fromLatin1(raw.toBase64()); };
  const QList<KMO_VolumeSettings> back = volumeDeserialize({
      b64(QByteArray("/card\0junk", 10)) + ";1;2",
      b64(QByteArray("\0/hidden", 8)) + ";3;4",
      b64("/plain") + ";5;6",
  });
  ASSERT_EQ(back.size(), 3);
  EXPECT_EQ(back[0].volume, "/card");
  EXPECT_EQ(back[1].volume, "");
  EXPECT_EQ(back[2].volume, "/plain");
  EXPECT_EQ(back[0].filePrefetch, 1);
  EXPECT_EQ(back[0].thumbPrefetch, 2);
  EXPECT_EQ(back[1].filePrefetch, 3);
  EXPECT_EQ(back[1].thumbPrefetch, 4);
  EXPECT_EQ(back[2].filePrefetch, 5);
  EXPECT_EQ(back[2].thumbPrefetch, 6);

  KMO_VolumeSettings a, b;
  a.volume = "/a";
  a.filePrefetch = 1;
  a.thumbPrefetch = 2;
  b.volume = "/b";
  b.filePrefetch = 3;
  b.thumbPrefetch = 4;
  EXPECT_EQ(volumeSerialize({a, b}), (QStringList{b64("/a") + ";1;2", b64("/b") + ";3;4"}));
}
