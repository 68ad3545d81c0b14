// kmo_probe xmp write on files in a folder, checked with independent XMP
// readers (exiv2, xmllint) and the probe's own JPEG segment comparison.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/full_volume.h"
#include "tests/support/xmp/foreign_sidecar.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace xmp_xmp_write_probe_test {

namespace {

// An exit code of -1 means that the program did not come to a normal end, so it matches none of
// the codes the tests expect.
struct run_t {
  int exitCode = -1;
  QByteArray out;
};

run_t run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  run_t r;
  // The wait fails if the program cannot start or runs longer than 60 seconds, and a crash is
  // caught by the exit status. In each case the output stays empty and the exit code -1.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return r;
  r.exitCode = process.exitCode();
  r.out = process.readAllStandardOutput();
  return r;
}

// The arguments are taken by value, so putting "xmp" in front does not touch the caller's list.
// Callers start with the subcommand.
run_t probe(QStringList arguments) {
  arguments.prepend(QStringLiteral("xmp"));
  return run(QStringLiteral(KMO_PROBE_PATH), arguments);
}

// The writer's result as the probe prints it.
int writeResult(const QStringList& arguments) {
  // The number is cut out between " result=", which is 8 characters long, and the next space: "...
  // result=32 ..." gives 32. Output without that field gives -1, so a probe that never ran cannot
  // pass for a result.
  const QByteArray out = probe(QStringList{"write"} + arguments).out;
  const int at = out.indexOf(" result=");
  return at < 0 ? -1 : out.mid(at + 8, out.indexOf(' ', at + 8) - at - 8).toInt();
}

// exiv2's property listing: key to type, count and value.
QMap<QString, QString> exivProperties(const QString& file) {
  QMap<QString, QString> properties;
  for (const QByteArray& line : run("exiv2", {"-px", file}).out.split('\n')) {
    // Runs of spaces between the columns shrink to one, so a line becomes "Xmp.xmp.Rating XmpText
    // 1 3": the key, then "XmpText 1 3" as the value. That is why the tests compare a rating with
    // endsWith(" 3"). Empty lines have no space and are skipped.
    const QString text = QString::fromUtf8(line).simplified();
    const int space = text.indexOf(' ');
    if (space > 0) properties.insert(text.left(space), text.mid(space + 1));
  }
  return properties;
}

// A failed assertion leaves only this helper: the test is marked as failed but runs on.
void put(const QString& path, const QByteArray& data) { ASSERT_FALSE(kmo::test::writeBytes(path, data).isEmpty()); }

// The sidecar of another program, with a rating of its own.
const QByteArray kOtherProgramSidecar = kmo::test::foreignSidecar(
    "xmp:Rating=\"1\" crs:ProcessVersion=\"11.0\" crs:Exposure2012=\"+0.50\" crs:Temperature=\"5400\"");

TEST(XmpWriteProbe, OtherProgramsContentSurvivesARatingWrite) {
  QTemporaryDir t;
  put(t.filePath("other.CR2"), "raw");
  put(t.filePath("other.xmp"), kOtherProgramSidecar);
  const QMap<QString, QString> before = exivProperties(t.filePath("other.xmp"));
  // Guards the loops below: were the listing empty, for example because exiv2 did not run, the
  // first loop would compare nothing. The key is a nested one, so structures inside arrays are
  // known to be compared too.
  ASSERT_TRUE(before.contains("Xmp.xmpMM.History[2]/stEvt:action"));

  EXPECT_EQ(writeResult({"--rating", "3", t.filePath("other.CR2")}), 1);
  EXPECT_EQ(run("xmllint", {"--noout", t.filePath("other.xmp")}).exitCode, 0);
  const QMap<QString, QString> after = exivProperties(t.filePath("other.xmp"));
  // The only keys the write may change or add. The first loop checks that no key is lost and no
  // other value changes, the second that nothing else has come in.
  const QStringList changed = {"Xmp.xmp.Rating", "Xmp.xmp.MetadataDate", "Xmp.photoshop.SidecarForExtension"};
  for (auto p = before.constBegin(); p != before.constEnd(); ++p) {
    SCOPED_TRACE(p.key().toStdString());
    ASSERT_TRUE(after.contains(p.key()));
    if (!changed.contains(p.key())) EXPECT_EQ(after.value(p.key()), p.value());
  }
  for (auto p = after.constBegin(); p != after.constEnd(); ++p)
    if (!before.contains(p.key())) EXPECT_TRUE(changed.contains(p.key())) << p.key().toStdString();
  EXPECT_TRUE(after.value("Xmp.xmp.Rating").endsWith(" 3"));
  EXPECT_TRUE(after.value("Xmp.photoshop.SidecarForExtension").endsWith(" CR2"));
}

TEST(XmpWriteProbe, FailedWritesLeaveSidecarsAsTheyWere) {
  QTemporaryDir t;
  put(t.filePath("x.xmp"), kOtherProgramSidecar);
  // No x.CR2 exists in the folder: the sidecar is found from the path given. The failed write must
  // report 2 and leave every byte in place.
  EXPECT_EQ(writeResult({"--rating", "4", "--fail-after", "10", t.filePath("x.CR2")}), 2);
  EXPECT_EQ(kmo::test::readBytes(t.filePath("x.xmp")), kOtherProgramSidecar);

  put(t.filePath("r.xmp"), kOtherProgramSidecar);
  // Only the file is read-only, the folder stays writable. Replacing the file by a rename would
  // still be possible there, so the writer has to heed the permission of the sidecar itself.
  QFile::setPermissions(t.filePath("r.xmp"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  EXPECT_EQ(writeResult({"--rating", "4", t.filePath("r.CR2")}), 2);
  EXPECT_EQ(kmo::test::readBytes(t.filePath("r.xmp")), kOtherProgramSidecar);

  // A sidecar that is not readable XML does not stop the write: the result is 1, the broken bytes
  // move to y.xmp.bak and a new sidecar carries the rating.
  put(t.filePath("y.xmp"), "<x:xmpmeta>broken");
  EXPECT_EQ(writeResult({"--rating", "4", t.filePath("y.CR2")}), 1);
  EXPECT_EQ(kmo::test::readBytes(t.filePath("y.xmp.bak")), "<x:xmpmeta>broken");
  EXPECT_TRUE(exivProperties(t.filePath("y.xmp")).value("Xmp.xmp.Rating").endsWith(" 4"));
}

// The photographer's case: a card full to the last block and inode holding
// a raw file and its 4-KB sidecar of another program.
TEST(XmpWriteProbe, RatingOnAFullDiskKeepsTheSidecarAndNamesTheFullDisk) {
  kmo::test::FullVolume volume;
  if (!volume.ok()) GTEST_SKIP() << qPrintable(volume.why());
  const QByteArray sidecar = kmo::test::foreignSidecarOfSize(4096);
  put(volume.filePath("A.CR2"), "raw");
  put(volume.filePath("A.xmp"), sidecar);
  // Filling comes after both files are in place, as nothing more could be written afterwards.
  volume.fill();
  // The probe is called directly because two fields of one output are needed, the result and the
  // error text. The spaces in " result=2 " keep a longer number that begins with 2 from matching.
  const run_t r = probe({"write", "--rating", "4", volume.filePath("A.CR2")});
  EXPECT_TRUE(r.out.contains(" result=2 ")) << r.out.constData();
  EXPECT_TRUE(r.out.contains(" write-error=\"the disk is full\"")) << r.out.constData();
  EXPECT_EQ(kmo::test::readBytes(volume.filePath("A.xmp")), sidecar);
  EXPECT_EQ(run("xmllint", {"--noout", volume.filePath("A.xmp")}).exitCode, 0);
}

// A sidecar another program wrote in ISO-8859-1: the probe's rating write
// keeps its declaration and the caption's Latin-1 bytes, and an independent
// reader still reads the caption; one in an encoding that cannot be kept is
// left as it was.
TEST(XmpWriteProbe, ARatingWriteKeepsTheTextEncodingOfTheSidecar) {
  QTemporaryDir t;
  const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  // The bytes E9, E0 and E8 are é, à and è in ISO-8859-1 and, placed like this, are not valid
  // UTF-8. A C++ hex escape takes in every hex digit that follows, so each one here must be
  // followed by another character, such as the space or the m.
  const QByteArray caption = "caf\xE9 \xE0 la cr\xE8me";
  put(t.filePath("a.xmp"), declaration + R"(
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
   <dc:description><rdf:Alt><rdf:li xml:lang="x-default">)" + caption + R"(</rdf:li></rdf:Alt></dc:description>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
)");
  EXPECT_EQ(writeResult({"--rating", "4", t.filePath("a.CR2")}), 1);
  const QByteArray after = kmo::test::readBytes(t.filePath("a.xmp"));
  EXPECT_TRUE(after.startsWith(declaration)) << after.constData();
  // The caption must stand there as its original bytes, neither turned into UTF-8 nor written as
  // character references.
  EXPECT_TRUE(after.contains(">" + caption + "<")) << after.constData();
  // The path matches by local-name() because xmllint is given no namespace prefixes here. It
  // prints the text as UTF-8 with a line end, hence the decoding and trimming below.
  const run_t read = run("xmllint", {"--xpath", "string(//*[local-name()='description']//*[local-name()='li'])",
                                     t.filePath("a.xmp")});
  EXPECT_EQ(read.exitCode, 0);
  EXPECT_EQ(QString::fromUtf8(read.out).trimmed(), QStringLiteral("caf\u00E9 \u00E0 la cr\u00E8me"));
  EXPECT_TRUE(exivProperties(t.filePath("a.xmp")).value("Xmp.xmp.Rating").endsWith(" 4"));

  // Unlike the broken sidecar in the test of failed writes, this one is not set aside and
  // replaced: the result is 32, the bytes stay and no .bak appears.
  const QByteArray unknown = "<?xml version=\"1.0\" encoding=\"x-unknown\"?>\n" + kOtherProgramSidecar;
  put(t.filePath("u.xmp"), unknown);
  EXPECT_EQ(writeResult({"--rating", "4", t.filePath("u.CR2")}), 32);
  EXPECT_EQ(kmo::test::readBytes(t.filePath("u.xmp")), unknown);
  EXPECT_FALSE(QFile::exists(t.filePath("u.xmp.bak")));
}

// Whole seconds since the epoch, or -1 if the file cannot be examined.
qint64 mtimeOf(const QString& path) {
  struct stat st;
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_mtime) : -1;
}

TEST(XmpWriteProbe, IntoJpegChangesOnlyItsXMPSegment) {
  QTemporaryDir t;
  // A segment of another program's beside the image data.
  kmo::test::JpegRecipe recipe;
  // This segment has to come through the write unchanged; the comparison that leaves out only XMP
  // would show its loss.
  recipe.segments.push_back({0xEB, {'K', 'M', 'O', '-', 'T', 'E', 'S', 'T', 0, 1, 2, 3}});
  const std::vector<uint8_t> bytes = kmo::test::makeJpeg(recipe);
  const QByteArray jpeg(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
  put(t.filePath("a.jpg"), jpeg);
  // A twin that is never written to, for the segment comparison.
  put(t.filePath("a.orig.jpg"), jpeg);
  // The time is set well into the past. Without this, a write in the same second as the file's
  // creation would leave the same modification time even if it did not restore it.
  ASSERT_EQ(run("touch", {"-d", "2021-05-06 07:08:09", t.filePath("a.jpg")}).exitCode, 0);
  const qint64 mtime = mtimeOf(t.filePath("a.jpg"));

  EXPECT_EQ(writeResult({"--into-jpeg", "--keep-jpeg-times", "--rating", "2", t.filePath("a.jpg")}), 1);
  EXPECT_TRUE(exivProperties(t.filePath("a.jpg")).value("Xmp.xmp.Rating").endsWith(" 2"));
  const run_t same = probe({"segments-equal", t.filePath("a.jpg"), t.filePath("a.orig.jpg"), "--except", "xmp"});
  EXPECT_EQ(same.exitCode, 0);
  EXPECT_EQ(same.out, "equal\n");
  // The same comparison without the exception must find a difference, exit code 3. This shows that
  // the equal result above did not come from a comparison that sees nothing.
  EXPECT_EQ(probe({"segments-equal", t.filePath("a.jpg"), t.filePath("a.orig.jpg")}).exitCode, 3);
  EXPECT_EQ(mtimeOf(t.filePath("a.jpg")), mtime);
  EXPECT_FALSE(QFile::exists(t.filePath("a.xmp")));

  put(t.filePath("ro.jpg"), jpeg);
  QFile::setPermissions(t.filePath("ro.jpg"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  // A read-only JPEG gives 8, not the 2 of a read-only sidecar, and the writer does not turn to a
  // sidecar instead.
  EXPECT_EQ(writeResult({"--into-jpeg", "--rating", "2", t.filePath("ro.jpg")}), 8);
  EXPECT_EQ(kmo::test::readBytes(t.filePath("ro.jpg")), jpeg);
  EXPECT_FALSE(QFile::exists(t.filePath("ro.xmp")));
}

}  // namespace
}  // namespace xmp_xmp_write_probe_test
