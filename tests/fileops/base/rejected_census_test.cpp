// The census of the reject folder by kind of file group, and the texts of
// the clearing's confirmation.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QStringList>

#include "fileops/base/rejected_census.h"
#include "vocab/ext_file_list_info.h"

namespace {

// RAW extensions, JPEG joined to RAW files, and images shown on their own
// (PNG and TIFF support on).
extFileListInfo_t tables() {
  // Extensions are upper case and without a dot, while the cases also use names such as g.jpg, so
  // matching has to ignore case. JPG can join a RAW file; JPEG stands among the images shown on
  // their own.
  extFileListInfo_t t;
  t.rawExt = {"NEF", "CR2", "ARW"};
  t.pairingJpegExt = {"JPG"};
  t.standaloneExt = {"JPEG", "PNG", "TIF", "TIFF"};
  t.heifExt = {"HEIC"};
  return t;
}

// QMap walks its keys in sorted order, so the text does not depend on the order of the names. A
// space sorts before a plus sign, which puts "RAW file" ahead of "RAW+XMP pair".
QString censusText(const QMap<QString, int>& census) {
  QStringList parts;
  for (auto it = census.cbegin(); it != census.cend(); ++it)
    parts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
  return parts.join(QStringLiteral(", "));
}

TEST(RejectedCensus, CountsBaseNamesByKind) {
  struct Case {
    const char* what;
    QStringList names;
    const char* expected;
  } cases[] = {
      {"one of each lone kind",
       {"A.NEF", "A.xmp", "B.NEF", "C.png", "C.xmp", "D.txt", "E.xmp"},
       "1 Alone XMP file, 1 JPEG/TIFF/PNG+XMP pair, 1 Other file, 1 RAW file, 1 RAW+XMP pair"},
      {"two RAW files", {"B.NEF", "C.NEF"}, "2 RAW file"},
      {"one base name of two RAW kinds", {"A.NEF", "A.CR2"}, "1 RAW file"},
      {"other files keep their case", {"D.txt", "d.txt"}, "2 Other file"},
      {"other files of one base name", {"D.TXT", "D.doc"}, "1 Other file"},
      {"HEIF is none of the image sets", {"F.heic", "F.xmp"}, "1 Alone XMP file, 1 Other file"},
      {"RAW, JPEG and XMP",
       {"G.ARW", "g.jpg", "G.XMP", "H.ARW", "H.JPG"},
       "1 RAW+JPEG pair, 1 RAW+JPEG+XMP triplet"},
      {"a joined JPEG without RAW",
       {"J.jpg", "J.xmp", "K.jpg"},
       "1 JPEG/TIFF/PNG file, 1 JPEG/TIFF/PNG+XMP pair"},
      {"a sidecar named after the whole file", {"L.NEF", "L.NEF.xmp"}, "1 Alone XMP file, 1 RAW file"},
      {"nothing", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(censusText(classifyRejectedFiles(c.names, tables())), QString::fromLatin1(c.expected));
  }
}

// The program's tables list JPEG among the RAW patterns, as the listing
// takes them: a JPEG still counts as a JPEG, alone or beside its RAW file.
TEST(RejectedCensus, JpegFilesAmongTheRawPatternsCountAsJpegFiles) {
  extFileListInfo_t t = tables();
  // JPG and JPEG now sit in two sets at once, so the result depends on the JPEG sets winning over
  // the RAW one; otherwise A.jpg would count as a RAW file.
  t.rawExt += QSet<QString>{"JPG", "JPEG"};
  struct Case {
    const char* what;
    QStringList names;
    const char* expected;
  } cases[] = {
      {"a lone JPEG", {"A.jpg"}, "1 JPEG/TIFF/PNG file"},
      {"a lone JPEG of the other extension", {"A.jpeg"}, "1 JPEG/TIFF/PNG file"},
      {"a RAW file with its JPEG", {"B.NEF", "B.JPG"}, "1 RAW+JPEG pair"},
      {"a JPEG with its sidecar", {"C.jpg", "C.xmp"}, "1 JPEG/TIFF/PNG+XMP pair"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(censusText(classifyRejectedFiles(c.names, t)), QString::fromLatin1(c.expected));
  }
}

TEST(RejectedCensus, ConfirmationTextsListTheKinds) {
  const QString folder = QStringLiteral("/shots/_Rejected");
  const QMap<QString, int> census =
      classifyRejectedFiles({"A.NEF", "A.xmp", "B.NEF", "C.png", "C.xmp", "D.txt", "E.xmp"}, tables());
  // The number of files is passed separately and is not the sum of the census: these 7 files form
  // 5 groups.
  const kmo_clear_confirm_texts_t several = clearRejectedConfirmTexts(census, 7, folder);
  EXPECT_EQ(several.text, QStringLiteral("You're going to <b><font color=red>remove 7 file(s)</font></b>"));
  EXPECT_EQ(
      several.informative,
      QStringLiteral("Including: <ul><li>1 Alone XMP file</li> <li>1 JPEG/TIFF/PNG+XMP pair</li> <li>1 Other "
                     "file</li> <li>1 RAW file</li> <li>1 RAW+XMP pair</li></ul><p> From folder<p><b>/shots/"
                     "_Rejected</b><p>This operation can not be undone, files will be deleted forever."));

  // A census with a single kind is put in brackets instead of a list, and its name gains an "s"
  // only when the count is above one.
  const kmo_clear_confirm_texts_t one = clearRejectedConfirmTexts({{"RAW file", 2}}, 2, folder);
  EXPECT_TRUE(one.informative.startsWith(QStringLiteral("(2 RAW files)<p> From folder<p>")));
  const kmo_clear_confirm_texts_t single = clearRejectedConfirmTexts({{"RAW file", 1}}, 1, folder);
  EXPECT_TRUE(single.informative.startsWith(QStringLiteral("(1 RAW file)<p> From folder<p>")));
  // With an empty census the text starts directly at the folder, even though 3 files are to be
  // removed.
  const kmo_clear_confirm_texts_t none = clearRejectedConfirmTexts({}, 3, folder);
  EXPECT_TRUE(none.informative.startsWith(QStringLiteral(" From folder<p>")));
}

}  // namespace
