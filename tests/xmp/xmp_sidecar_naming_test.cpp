#include "xmp/xmp_sidecar_naming.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/xmp/xmp_fixtures.h"
#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_complaints.h"

namespace {

using kmo::test::xmpPacket;

const unsigned kSchemeFlags[] = {XMPW_NAME_BASE_LOWER, XMPW_NAME_BASE_UPPER, XMPW_NAME_FULL_LOWER,
                                 XMPW_NAME_FULL_UPPER};

QByteArray declaring(const QString& extension) { return xmpPacket({{"photoshop:SidecarForExtension", extension}}); }

TEST(SidecarNaming, NamesToCreateUnderEachScheme) {
  struct row_t {
    const char* image;
    int scheme;
    const char* name;
    const char* extension;
  };
  const row_t rows[] = {
      {"IMG_1.CR2", 0, "IMG_1.xmp", "xmp"},         {"IMG_1.CR2", 1, "IMG_1.XMP", "XMP"},
      {"IMG_1.CR2", 2, "IMG_1.CR2.xmp", "CR2.xmp"}, {"IMG_1.CR2", 3, "IMG_1.CR2.XMP", "CR2.XMP"},
      {"a.b.CR2", 0, "a.b.xmp", "xmp"},             {"a.b.CR2", 1, "a.b.XMP", "XMP"},
      {"a.b.CR2", 2, "a.b.CR2.xmp", "CR2.xmp"},     {"a.b.CR2", 3, "a.b.CR2.XMP", "CR2.XMP"},
  };
  TempImageFolder dir;
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.image << " scheme " << r.scheme);
    const QString image = dir.path(r.image);
    QString extension = "untouched";
    EXPECT_EQ(file2xmp(image, false, kSchemeFlags[r.scheme], &extension), QString());
    EXPECT_EQ(extension, "untouched");
    EXPECT_EQ(file2xmp(image, true, kSchemeFlags[r.scheme], &extension), dir.path(r.name));
    EXPECT_EQ(extension, r.extension);
  }
  // A relative path keeps its folder part as given.
  EXPECT_EQ(file2xmp("t/IMG_1.CR2", true, XMPW_NAME_FULL_LOWER), "t/IMG_1.CR2.xmp");
  EXPECT_EQ(file2xmp("IMG_1.CR2", true, 0), "IMG_1.xmp");
}

TEST(SidecarNaming, ExistingSidecarsInEitherCaseThePreferredFirst) {
  TempImageFolder dir;
  const QString image = dir.add("IMG_1.CR2");
  dir.add("IMG_1.XMP", declaring("CR2"));
  EXPECT_EQ(file2xmp(image, false, XMPW_NAME_BASE_LOWER), dir.path("IMG_1.XMP"));
  dir.add("IMG_1.xmp", declaring("CR2"));
  if (QFileInfo::exists(dir.path("IMG_1.XMP")) && QDir(dir.path()).entryList(QDir::Files).size() == 3) {
    // A case-sensitive volume holds both.
    EXPECT_EQ(file2xmp(image, false, XMPW_NAME_BASE_LOWER), dir.path("IMG_1.xmp"));
    EXPECT_EQ(file2xmp(image, true, XMPW_NAME_BASE_UPPER), dir.path("IMG_1.XMP"));
  }
  // A sidecar that cannot be read counts as absent: a folder of that name
  // cannot be opened as a file.
  QDir(dir.path()).mkdir("IMG_2.xmp");
  EXPECT_EQ(belongingSidecar(dir.add("IMG_2.CR2"), XMPW_NAME_BASE_LOWER), QString());
}

TEST(SidecarNaming, OwnershipByTheDeclaredExtension) {
  struct row_t {
    QByteArray sidecar;
    bool belongs;          // belongingSidecar finds it for IMG_1.CR2
    QStringList declared;  // sidecarOwners, with D/ before each name
  };
  const row_t rows[] = {
      {declaring("JPG"), false, {"IMG_1.JPG", "IMG_1.jpg"}},
      {declaring("cr2"), true, {"IMG_1.CR2", "IMG_1.cr2"}},
      {declaring("NEF"), false, {"IMG_1.NEF", "IMG_1.nef"}},
      {xmpPacket({{"xmp:Rating", "1"}}), true, {"IMG_1.CR2"}},
      {declaring(""), false, {"IMG_1.CR2"}},
      {"<not xmp at all>", false, {"IMG_1.CR2"}},
      {"123456789", false, {}},  // 9 bytes cannot hold XMP
      {"1234567890", false, {"IMG_1.CR2"}},  // 10 bytes are read, and are no XMP
      // A declared extension that would name a file elsewhere names none.
      {declaring("../../etc/passwd"), true, {"IMG_1.CR2"}},
      {declaring("x/NEF"), true, {"IMG_1.CR2"}},
      {declaring("NEF\\x"), true, {"IMG_1.CR2"}},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.sidecar.left(120).toStdString());
    TempImageFolder dir;
    const QString image = dir.add("IMG_1.CR2");
    dir.add("IMG_1.xmp", r.sidecar);
    QString extension;
    EXPECT_EQ(belongingSidecar(image, XMPW_NAME_BASE_LOWER, &extension),
              r.belongs ? dir.path("IMG_1.xmp") : QString());
    EXPECT_EQ(extension, "xmp");
    QStringList expected;
    for (const QString& name : r.declared) expected << dir.path(name);
    EXPECT_EQ(sidecarOwners(image, XMPW_NAME_BASE_LOWER), expected);
  }
}

// An image named only by its extension, in the current folder, has the
// shortest sidecar name there is: ".xmp".
TEST(SidecarNaming, AnImageWithoutABaseNameInTheCurrentFolderFindsItsSidecar) {
  TempImageFolder dir;
  dir.add(".CR2");
  dir.add(".xmp", declaring("CR2"));
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  QString extension;
  const QString found = belongingSidecar(".CR2", XMPW_NAME_BASE_LOWER, &extension);
  const QStringList declared = sidecarOwners(".CR2", XMPW_NAME_BASE_LOWER);
  QDir::setCurrent(before);
  EXPECT_EQ(found, ".xmp");
  EXPECT_EQ(extension, "xmp");
  EXPECT_EQ(declared, (QStringList{".CR2", ".cr2"}));
}

TEST(SidecarNaming, NoSidecarOrOneThatCannotBeOpened) {
  TempImageFolder dir;
  const QString image = dir.add("IMG_1.CR2");
  EXPECT_TRUE(sidecarOwners(image, XMPW_NAME_BASE_LOWER).isEmpty());
  EXPECT_EQ(belongingSidecar(image, XMPW_NAME_BASE_LOWER), QString());
  QDir(dir.path()).mkdir("IMG_1.xmp");
  EXPECT_EQ(sidecarOwners(image, XMPW_NAME_BASE_LOWER), QStringList{image});
}

// A sidecar that is no XMP is told in the log by whichever lookup reads it
// first, each lookup alone: the raw file's owner and the image's sidecar.
TEST(SidecarNaming, AnUnreadableSidecarIsToldByEitherLookup) {
  for (int lookup = 0; lookup < 2; ++lookup) {
    SCOPED_TRACE(lookup);
    TempImageFolder dir;
    const QString image = dir.add("IMG_1.CR2");
    dir.add("IMG_1.xmp", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF>");
    kmo_forget_unreadable_xmp_reports();
    LogCapture log;
    LogCapture::clear();
    if (lookup == 0)
      EXPECT_EQ(sidecarOwners(image, XMPW_NAME_BASE_LOWER), QStringList{image});
    else
      EXPECT_EQ(belongingSidecar(image, XMPW_NAME_BASE_LOWER), QString());
    EXPECT_EQ(LogCapture::count(QStringLiteral("Unreadable XMP in %1: ").arg(dir.path("IMG_1.xmp"))), 1)
        << qPrintable(LogCapture::lines().join('\n'));
  }
}

}  // namespace
