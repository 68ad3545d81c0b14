// kmo_probe xmp run as a program, as the outside checks run it.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <gtest/gtest.h>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/xmp/xmp_fixtures.h"

namespace {

using kmo::test::xmpPacket;

// Runs kmo_probe in folder; its standard output, or "failed".
QString probe(const QString& folder, const QStringList& arguments, int* exitCode = nullptr) {
  QProcess process;
  // Arguments and printed names are relative to this folder, so the expected texts do not depend
  // on where the temporary folder lies.
  process.setWorkingDirectory(folder);
  // Error messages go to the test's own error output and stay out of the text that is compared.
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QStringLiteral(KMO_PROBE_PATH), QStringList{"xmp"} + arguments);
  // A program that does not start, crashes or runs past 60 seconds gives "failed" and leaves
  // exitCode untouched. A normal exit with a non-zero code still returns the output.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return "failed";
  if (exitCode) *exitCode = process.exitCode();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Every file under folder with its content hash, sorted.
QStringList hashes(const QString& folder) {
  QStringList lines;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    f.open(QIODevice::ReadOnly);
    lines << f.fileName() + ' ' + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
  }
  // QDirIterator promises no order, so two lists could differ for the same files without this.
  lines.sort();
  return lines;
}

TEST(XmpProbe, SidecarAndDeclaredNames) {
  TempImageFolder dir;
  dir.add("t/IMG_1.CR2");
  dir.add("t/IMG_1.xmp", xmpPacket({{"photoshop:SidecarForExtension", "NEF"}}));
  // Scheme 2 appends to the full file name, and the name is printed although no such file exists.
  EXPECT_EQ(probe(dir.path(), {"sidecar", "--scheme", "2", "t/IMG_1.CR2"}), "t/IMG_1.CR2.xmp\n");
  EXPECT_EQ(probe(dir.path(), {"sidecar", "t/IMG_1.CR2"}), "t/IMG_1.xmp\n");
  // The declared names take the extension stored inside the sidecar, NEF, in upper and lower case,
  // and not the image's own CR2.
  EXPECT_EQ(probe(dir.path(), {"declared", "t/IMG_1.CR2"}), "t/IMG_1.NEF\nt/IMG_1.nef\n");
  int code = 0;
  // With --existing, a scheme whose sidecar is not in the folder prints nothing and exits with 1.
  EXPECT_EQ(probe(dir.path(), {"sidecar", "--existing", "--scheme", "3", "t/IMG_1.CR2"}, &code), "");
  EXPECT_EQ(code, 1);
}

TEST(XmpProbe, ReadingChangesNothing) {
  TempImageFolder dir;
  dir.add("t/IMG_1.CR2");
  dir.add("t/IMG_1.xmp", xmpPacket({{"xmp:Rating", "3"}, {"xmp:Label", "Red"}}));
  dir.add("t/IMG_2.CR2");
  dir.add("t/IMG_2.xmp", "<x:xmpmeta><broken");
  kmo::test::writeBytes(dir.path("t/a.jpg"), kmo::test::jpegWithXmp(xmpPacket({{"xmp:Rating", "2"}})));
  kmo::test::writeBytes(dir.path("t/b.jpg"), kmo::test::jpegWithXmp());
  const QStringList before = hashes(dir.path("t"));
  const QString out =
      probe(dir.path(), {"read", "--mask", "2047", "t/IMG_1.CR2", "t/IMG_2.CR2", "t/a.jpg", "t/b.jpg", "t/IMG_1.xmp"});
  EXPECT_EQ(hashes(dir.path("t")), before);
  const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 5) << out.toStdString();
  EXPECT_TRUE(lines[0].startsWith("t/IMG_1.CR2 found=1 sidecar=\"t/IMG_1.xmp\" rating=3 label=1")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("t/IMG_2.CR2 found=0")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith("t/a.jpg found=1 sidecar=\"\" rating=2")) << lines[2].toStdString();
  // A JPEG without XMP still counts as found, with rating 0, while IMG_2 with its broken sidecar
  // does not.
  EXPECT_TRUE(lines[3].startsWith("t/b.jpg found=1 sidecar=\"\" rating=0")) << lines[3].toStdString();
}

}  // namespace
