/*
 * Checks how a file's kind is found from its first bytes, and from its extension when the bytes
 * settle nothing or are not consulted. The extension tables and the cache of answers are state
 * shared by the whole process, so the fixture loads the tables and empties the cache before each
 * of its tests, and a test that needs other settings loads them again itself. The list parsers are
 * tested without the fixture, as they work on their arguments alone. The last test runs lookups
 * against constant clearing and reloading of that shared state.
 */
#include "vocab/file_type_detector.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// GCC announces the address sanitizer with a macro of its own, Clang through __has_feature.
#define KMO_FILE_TYPE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
// The feature test is nested because a preprocessor without __has_feature could not parse the call
// within the outer condition.
#define KMO_FILE_TYPE_LEAK_CHECK 1
#endif
#endif

namespace {

// Entries are "name:number" split by semicolons. A name may come back with another number, as
// Coolscan does with 1 and 3, and may hold a space.
const char* const defaultRawTiffs =
    "Canon:0;Canon:1;Kodak:1;Coolscan:1;Coolscan:3;Nikon:1;Phase One:1;Leaf:1;Leaf:4;Hasselblad:1";

// Fills `head` up to `size` bytes with a filler that belongs to no signature used here: jpegHead
// with size 10 gives 4 signature bytes and 6 of filler. A head already that long stays as it is.
QByteArray padded(QByteArray head, int size = 64) {
  head.append(QByteArray(size - head.size(), '\x11'));
  return head;
}

const QByteArray pngHead("\x89PNG\r\n\x1a\n", 8);
// The length is passed because a QByteArray made from a plain C string ends at the first NUL,
// which would cut the fourth byte here and leave nothing at all of the HEIF head.
const QByteArray tiffLE("II*\0", 4);
const QByteArray tiffBE("MM\0*", 4);
// The literal is in two parts because a hex escape takes every hex digit that follows: in one
// piece, the "f" of "ftyp" would be read as part of \x18. The parts give 4 + 8 = 12 bytes.
const QByteArray heifHead("\0\0\0\x18" "ftypheic", 12);
const QByteArray jpegHead("\xFF\xD8\xFF\xE1", 4);

class FileTypeTest : public ::testing::Test {
 protected:
  // Runs before each test, so tables switched off or replaced by one test do not reach the next.
  void SetUp() override {
    file_type_detector::initExtTable(true, true, true, true, QStringLiteral("*.tif"),
                                     QStringLiteral("*.HEIC *.HIF *.HEIF"), QString::fromLatin1(defaultRawTiffs));
    file_type_detector::clearFileTypeCache();
  }
  // Writes the file below the temporary folder, making parent folders as needed. An existing file
  // of that name is truncated, which the cache test uses to change content under an unchanged
  // path. The QFile is closed on return, so the caller finds the bytes on disk.
  QFileInfo make(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.path() + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return QFileInfo(path);
  }
  QTemporaryDir dir_;
};

}  // namespace

// The cases of 15 and 16 bytes fix the shortest length that is analysed. The NEF case has good
// TIFF bytes but an extension outside the image sets, and that alone decides its code.
TEST_F(FileTypeTest, SignatureDecidesTheCode) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int code;
  } cases[] = {
      {"IMG_1.JPG", padded(jpegHead), file_type_detector::JpegSignature},
      {"scan.tif", padded(pngHead), file_type_detector::PngSignature},
      {"le.tiff", padded(tiffLE), file_type_detector::TiffSignature},
      {"be.TIF", padded(tiffBE), file_type_detector::TiffSignature},
      {"phone.heic", padded(heifHead), file_type_detector::HeifSignature},
      {"odd.png", padded("GIF89a"), file_type_detector::UnknownSignature},
      {"short.jpg", padded(jpegHead, 10), file_type_detector::NotAnalysable},
      {"sixteen.jpg", padded(jpegHead, 16), file_type_detector::JpegSignature},
      {"fifteen.jpg", padded(jpegHead, 15), file_type_detector::NotAnalysable},
      {"camera.NEF", padded(tiffLE), file_type_detector::NotImageExt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(file_type_detector::file_detector(make(QString::fromLatin1(c.name), c.bytes)), c.code) << c.name;
  EXPECT_EQ(file_type_detector::file_detector(QFileInfo(dir_.path() + QStringLiteral("/missing.jpg"))),
            file_type_detector::NotAnalysable);
  // Asks about the folder "folder.jpg" itself, made as the parent of "x": an image extension does
  // not make a folder analysable.
  EXPECT_EQ(file_type_detector::file_detector(make(QStringLiteral("folder.jpg/x"), padded(jpegHead)).dir().path()),
            file_type_detector::NotAnalysable);
}

TEST_F(FileTypeTest, QuestionsFollowTheContentWhenAnalysisIsOn) {
  const QFileInfo jpg = make(QStringLiteral("IMG_1.JPG"), padded(jpegHead));
  EXPECT_TRUE(file_type_detector::isJPGorJPEG(jpg));
  EXPECT_FALSE(file_type_detector::isTIForTIFF(jpg));

  // The bytes beat the name here: a PNG called .tif is PNG and is no longer TIFF.
  const QFileInfo pngAsTif = make(QStringLiteral("scan.tif"), padded(pngHead));
  EXPECT_TRUE(file_type_detector::isPNG(pngAsTif));
  EXPECT_FALSE(file_type_detector::isTIForTIFF(pngAsTif));

  const QFileInfo tiny = make(QStringLiteral("photo.jpg"), padded(jpegHead, 10));
  EXPECT_TRUE(file_type_detector::isJPGorJPEG(tiny));  // falls back to the extension

  // JPEG bytes do not help a file whose extension is in no image set, and its extension matches
  // none of the four kinds either.
  const QFileInfo nef = make(QStringLiteral("a.nef"), padded(jpegHead));
  EXPECT_FALSE(file_type_detector::isJPGorJPEG(nef));
  EXPECT_FALSE(file_type_detector::isTIForTIFF(nef));
  EXPECT_FALSE(file_type_detector::isPNG(nef));
  EXPECT_FALSE(file_type_detector::isHEIC(nef));
}

// Each known content under the extension of another kind answers its own
// question only: the first and the last code of the known kinds alike.
TEST_F(FileTypeTest, EveryKnownContentWinsOverAForeignExtension) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool tiff, jpeg, png, heic;
  } cases[] = {
      {"tiff.png", padded(tiffLE), true, false, false, false},
      {"jpeg.heic", padded(jpegHead), false, true, false, false},
      {"png.jpg", padded(pngHead), false, false, true, false},
      {"heif.tif", padded(heifHead), false, false, false, true},
      {"gif.jpg", padded("GIF89a"), false, true, false, false},  // no known content: the extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QFileInfo file = make(QString::fromLatin1(c.name), c.bytes);
    EXPECT_EQ(file_type_detector::isTIForTIFF(file), c.tiff);
    EXPECT_EQ(file_type_detector::isJPGorJPEG(file), c.jpeg);
    EXPECT_EQ(file_type_detector::isPNG(file), c.png);
    EXPECT_EQ(file_type_detector::isHEIC(file), c.heic);
  }
}

TEST_F(FileTypeTest, WithoutAnalysisTheExtensionDecidesEvenForDisabledKinds) {
  // Replaces the tables SetUp has just loaded. No file has been asked about yet, so no cached
  // answer from the former settings can interfere.
  file_type_detector::initExtTable(false, false, false, false, QString(), QString(), QString());
  const QFileInfo pngAsTif = make(QStringLiteral("scan.tif"), padded(pngHead));
  EXPECT_TRUE(file_type_detector::isTIForTIFF(pngAsTif));
  EXPECT_FALSE(file_type_detector::isPNG(pngAsTif));
  // PNG is switched off and the bytes are JPEG, yet the name alone gives the answer.
  EXPECT_TRUE(file_type_detector::isPNG(make(QStringLiteral("x.png"), padded(jpegHead))));
  // Extra TIFF extensions survive an empty list; HEIC disabled empties its set.
  EXPECT_TRUE(file_type_detector::addTiffExt().contains(QStringLiteral("TIF")));
  EXPECT_TRUE(file_type_detector::heicExt().isEmpty());
  // Unlike PNG above, HEIC is matched against its extension set, so with that set empty even a
  // .heic file with HEIF bytes is refused.
  EXPECT_FALSE(file_type_detector::isHEIC(make(QStringLiteral("p.heic"), padded(heifHead))));
  // The TIF extension that was kept above is still left out of the union while its kind is
  // disabled.
  EXPECT_EQ(file_type_detector::allRGBExt(), (QSet<QString>{QStringLiteral("JPG"), QStringLiteral("JPEG")}));
}

TEST_F(FileTypeTest, UserExtensionsJoinTheImageSets) {
  file_type_detector::initExtTable(true, true, true, true, QStringLiteral("*.tif; .Tiff  dng *."),
                                   QStringLiteral("avif"), QString());
  // Stars, dots, case and mixed separators are evened out, and the bare "*." adds no entry.
  EXPECT_EQ(file_type_detector::addTiffExt(),
            (QSet<QString>{QStringLiteral("TIF"), QStringLiteral("TIFF"), QStringLiteral("DNG")}));
  EXPECT_TRUE(file_type_detector::allRGBExt().contains(QStringLiteral("DNG")));
  EXPECT_TRUE(file_type_detector::allRGBExt().contains(QStringLiteral("AVIF")));
  EXPECT_TRUE(file_type_detector::allRGBExt().contains(QStringLiteral("PNG")));
  // A DNG holding TIFF data is TIFF by content, and by extension without it.
  EXPECT_TRUE(file_type_detector::isTIForTIFF(make(QStringLiteral("x.dng"), padded(tiffLE))));
  // These bytes match no signature, so the extension decides, and an extension given by the user
  // counts as HEIC.
  EXPECT_TRUE(file_type_detector::isHEIC(make(QStringLiteral("x.avif"), padded("zzzzzzzz"))));
}

TEST(FileTypeLists, ExtensionListParsing) {
  EXPECT_EQ(extlist2set(QStringLiteral("*.tif;.Tiff  dng *.")),
            (QSet<QString>{QStringLiteral("TIF"), QStringLiteral("TIFF"), QStringLiteral("DNG")}));
  // Separators and a lone dot give an empty set, not a set holding an empty string, which would
  // match files without an extension.
  EXPECT_EQ(extlist2set(QStringLiteral(". ;; \t")), QSet<QString>());
  EXPECT_EQ(extlist2set(QStringLiteral("*.HEIC *.HIF *.HEIF")),
            (QSet<QString>{QStringLiteral("HEIC"), QStringLiteral("HIF"), QStringLiteral("HEIF")}));
}

TEST(FileTypeLists, KnownRawTiffList) {
  // Turns the text round: the number becomes the key, and the lower-cased names under it keep the
  // order of the text.
  const auto map = file_type_detector::parseKnownRawTiffs(QString::fromLatin1(defaultRawTiffs));
  EXPECT_EQ(map.value(0), QStringList{QStringLiteral("canon")});
  EXPECT_EQ(map.value(1), (QStringList{QStringLiteral("canon"), QStringLiteral("kodak"), QStringLiteral("coolscan"),
                                       QStringLiteral("nikon"), QStringLiteral("phase one"), QStringLiteral("leaf"),
                                       QStringLiteral("hasselblad")}));
  EXPECT_EQ(map.value(3), QStringList{QStringLiteral("coolscan")});
  EXPECT_EQ(map.value(4), QStringList{QStringLiteral("leaf")});
  EXPECT_EQ(map.size(), 4);

  // The text is compared without regard to case, and a listed name may stand anywhere in it.
  EXPECT_TRUE(contains_any_listed_substring(map, 3, QStringLiteral("Nikon Coolscan")));
  // "nikon" is listed under 1 only, so asking with 3 finds nothing.
  EXPECT_FALSE(contains_any_listed_substring(map, 3, QStringLiteral("NIKON CORPORATION")));
  EXPECT_FALSE(contains_any_listed_substring(map, 2, QStringLiteral("Canon")));
  EXPECT_TRUE(contains_any_listed_substring(map, 1, QStringLiteral("PHASE ONE A/S")));

  // Counts are decimal: a letter is no digit, and two digits are read as ten and more.
  const auto bad =
      file_type_detector::parseKnownRawTiffs(QStringLiteral("Sony;Leica:x;A:1:2;Fuji:2;;Ricoh:a;Pentax:12"));
  // Two of the seven entries survive. Dropped are the one without a number, the two whose number
  // is a letter, the one with two colons and the empty one.
  EXPECT_EQ(bad.size(), 2);
  EXPECT_EQ(bad.value(2), QStringList{QStringLiteral("fuji")});
  EXPECT_EQ(bad.value(12), QStringList{QStringLiteral("pentax")});
}

// An empty text means "leave the list alone", so the entries loaded by SetUp must still be there.
TEST_F(FileTypeTest, EmptyKnownRawTiffTextKeepsTheFormerList) {
  file_type_detector::initExtTable(true, true, true, true, QString(), QString(), QString());
  EXPECT_EQ(file_type_detector::knownRawTiffs().value(3), QStringList{QStringLiteral("coolscan")});
}

TEST_F(FileTypeTest, CacheKeepsEachFolderApartAndClearsOnReload) {
  const QFileInfo first = make(QStringLiteral("one/a.jpg"), padded(jpegHead));
  const QFileInfo second = make(QStringLiteral("two/a.jpg"), padded(pngHead));
  EXPECT_TRUE(file_type_detector::isJPGorJPEG(first));
  EXPECT_TRUE(file_type_detector::isPNG(second));
  // Both files are called a.jpg. A cache keyed by the name alone would give the JPEG answer of the
  // first folder here.
  EXPECT_FALSE(file_type_detector::isJPGorJPEG(second));

  // The answer is remembered until the folder is reloaded.
  make(QStringLiteral("one/a.jpg"), padded(tiffLE));
  // The file now holds TIFF bytes, but the code stored by the isJPGorJPEG call above is returned
  // without reading them.
  EXPECT_EQ(file_type_detector::getOrSetCached(first), file_type_detector::JpegSignature);
  file_type_detector::clearFileTypeCache();
  EXPECT_EQ(file_type_detector::getOrSetCached(first), file_type_detector::TiffSignature);
}

// The cache holds the path it was asked about (the caller's own string,
// shared) for the rest of the run. A leak check made meanwhile sees the
// path held: the cache keeps it where the checker looks.
TEST_F(FileTypeTest, CachedPathsStayInSightOfTheLeakChecker) {
#ifndef KMO_FILE_TYPE_LEAK_CHECK
  GTEST_SKIP() << "needs the leak checker of a sanitizer build";
#else
  {
    // The inner scope ends the test's own hold on the path before the check, so that only the
    // cache still refers to it.
    const QFileInfo file = make(QStringLiteral("seen/a.jpg"), padded(jpegHead));
    EXPECT_TRUE(file_type_detector::isJPGorJPEG(file));
  }
  // The recoverable check reports leaks through its result and lets the process go on, so the test
  // can fail normally.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

TEST_F(FileTypeTest, ConcurrentLookupsAgreeWhileTheCacheIsClearedAndTablesReplaced) {
  // Each lookup makes its own QFileInfo: one object is not shared between threads.
  std::vector<QString> files;
  const QByteArray heads[] = {jpegHead, pngHead, tiffLE, heifHead};
  // The three arrays are indexed by the same i % 4 and must keep the same order: f5.png takes
  // entry 1 of each, the PNG head and code 3.
  const int expected[] = {2, 3, 1, 4};
  const char* const exts[] = {"jpg", "png", "tif", "heic"};
  for (int i = 0; i < 200; ++i)
    files.push_back(
        make(QStringLiteral("f%1.%2").arg(i).arg(QLatin1String(exts[i % 4])), padded(heads[i % 4])).filePath());

  // The readers only count mismatches, and the main thread judges the total once they have all
  // ended.
  std::atomic<int> wrong{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 6; ++t)
    readers.emplace_back([&] {
      for (int round = 0; round < 20; ++round)
        for (size_t i = 0; i < files.size(); ++i)
          if (file_type_detector::getOrSetCached(QFileInfo(files[i])) != expected[i % 4]) ++wrong;
    });
  std::thread clearer([&] {
    while (!done) {
      file_type_detector::clearFileTypeCache();
      // The reloaded tables still cover the four extensions in use, so the right answers never
      // change and any mismatch comes from the concurrent access.
      file_type_detector::initExtTable(true, true, true, true, QStringLiteral("*.tif"),
                                       QStringLiteral("*.HEIC"), QString());
      std::this_thread::yield();
    }
  });
  // The readers are joined before `done` is set, so clearing goes on for as long as lookups run.
  // The clearer ends only once it sees `done`, so joining it earlier would wait forever.
  for (auto& r : readers) r.join();
  done = true;
  clearer.join();
  EXPECT_EQ(wrong.load(), 0);
}
