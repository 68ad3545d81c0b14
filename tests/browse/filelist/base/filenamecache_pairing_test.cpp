// Pairing of RAW files with JPEG and HEIF files of one name.
#include <gtest/gtest.h>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "tests/browse/filelist/base/filelist_test_support.h"

namespace {

// Tables of the worked examples: JPG pairs, HEIC is HEIF, JPEG, PNG and TIF
// are shown alone, anything else is RAW.
extFileListInfo_t pairingTables(bool pairJpeg = true) {
  extFileListInfo_t t;
  if (pairJpeg) t.pairingJpegMasks << "*.jpg";
  t.heifMasks << "*.heic";
  t.standaloneMasks << "*.jpeg" << "*.png" << "*.tif";
  if (!pairJpeg) t.standaloneMasks << "*.jpg";
  t.rawMasks << "*.cr2" << "*.dng" << "*.nef";
  t.reindex();
  t.rebuildCaches();
  return t;
}

// Names of files in one folder; the files need not exist.
QStringList merge(const QStringList& names, unsigned joinFlags, const extFileListInfo_t& t = pairingTables()) {
  QMap<QString, QFileInfo> map;
  for (const QString& n : names) map.insert(n, QFileInfo("/p/" + n));
  return entryNames(KMO_FileNameCache::mergeRAWandJPEG(names, map, joinFlags, t, false));
}

TEST(MergeRawAndJpeg, WorkedExamples) {
  const struct {
    QStringList in;
    unsigned joinFlags;
    QStringList out;
  } cases[] = {
      {{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0002.CR2", "IMG_0003.JPG"},
       1,
       {"IMG_0001.CR2+IMG_0001.JPG", "IMG_0002.CR2", "IMG_0003.JPG"}},
      {{"IMG_0004.CR2", "IMG_0004.JPEG"}, 1, {"IMG_0004.CR2", "IMG_0004.JPEG"}},
      {{"IMG_0005.NEF", "img_0005.JPG"}, 1, {"IMG_0005.NEF", "img_0005.JPG"}},
      {{"IMG_0006.CR2", "IMG_0006.DNG", "IMG_0006.JPG"}, 1, {"IMG_0006.CR2+IMG_0006.JPG", "IMG_0006.DNG"}},
      {{"IMG_0007.CR2", "IMG_0007.HEIC", "IMG_0007.JPG"}, 3, {"IMG_0007.CR2+IMG_0007.JPG", "IMG_0007.HEIC"}},
      {{"IMG_0008.CR2", "IMG_0008.HEIC"}, 3, {"IMG_0008.CR2+IMG_0008.HEIC"}},
      {{"IMG_0009.CR2", "IMG_0009.HEIC"}, 1, {"IMG_0009.CR2", "IMG_0009.HEIC"}},
      {{"IMG_0010.x.CR2", "IMG_0010.JPG"}, 1, {"IMG_0010.x.CR2", "IMG_0010.JPG"}},
      {{"IMG_0011.CR2", "IMG_0011.JPG", "IMG_0011.jpg"}, 1, {"IMG_0011.CR2+IMG_0011.JPG", "IMG_0011.jpg"}},
      {{"IMG_0012.CR2", "IMG_0012.JPG"}, 0, {"IMG_0012.CR2", "IMG_0012.JPG"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.join(", ").toStdString());
    EXPECT_EQ(merge(c.in, c.joinFlags), c.out);
  }
}

TEST(MergeRawAndJpeg, EdgeCases) {
  EXPECT_TRUE(merge({}, 1).isEmpty());
  EXPECT_TRUE(merge({}, 0).isEmpty());
  // HEIF joins while JPG files stand alone.
  EXPECT_EQ(merge({"A.CR2", "A.JPG", "B.CR2", "B.HEIC"}, 2, pairingTables(false)),
            QStringList({"A.CR2", "A.JPG", "B.CR2+B.HEIC"}));
  // No RAW file: no pair, JPEG before HEIF.
  EXPECT_EQ(merge({"C.HEIC", "C.JPG"}, 3), QStringList({"C.JPG", "C.HEIC"}));
  // Names missing from the map are skipped.
  QMap<QString, QFileInfo> map{{"D.CR2", QFileInfo("/p/D.CR2")}};
  EXPECT_EQ(entryNames(KMO_FileNameCache::mergeRAWandJPEG({"D.CR2", "D.JPG"}, map, 1, pairingTables(), false)),
            QStringList({"D.CR2"}));
}

// Fixed lists pair by canonical folder (lower-cased) and base name.
TEST(MergeRawAndJpeg, FixedListsPairOnlyWithinOneFolder) {
  TempImageFolder folder;
  const QStringList paths = {folder.add("a/IMG_1.CR2"), folder.add("b/IMG_1.JPG"), folder.add("a/IMG_2.CR2"),
                             folder.add("a/IMG_2.JPG")};
  QMap<QString, QFileInfo> map;
  for (const QString& p : paths) map.insert(p, QFileInfo(p));
  const DualFileInfoList out = KMO_FileNameCache::mergeRAWandJPEG(paths, map, 1, pairingTables(), true);
  EXPECT_EQ(entryNames(out), QStringList({"IMG_1.CR2", "IMG_1.JPG", "IMG_2.CR2+IMG_2.JPG"}));
  EXPECT_EQ(out[1].mainFile.filePath(), paths[1]);
}

}  // namespace
