// The XMP toolkit's complaints: kept off the error stream, caught per
// thread, and an unreadable packet named once in the log with its file and
// the toolkit's reason.
#include "xmp/xmp_complaints.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <iostream>
#include <thread>

#include "tests/support/log_capture.h"
#include "vocab/kmo_prefs.h"
#include "xmp/xmp_config_from_settings.h"
#include "xmp/xmp_read.h"
#include "xmp/xmp_tree.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace xmp_complaints_test {

namespace {

// Sends file descriptor 2 to a temporary file while it lives; text() reads
// what reached it.
class StderrToFile {
 public:
  StderrToFile() {
    file_.open();
    std::cerr.flush();
    fflush(stderr);
    saved_ = dup(2);
    dup2(file_.handle(), 2);
  }
  ~StderrToFile() { restore(); }
  QString text() {
    restore();
    QFile read(file_.fileName());
    return read.open(QIODevice::ReadOnly) ? QString::fromUtf8(read.readAll()) : QString();
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::cerr.flush();
    fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }
  QTemporaryFile file_;
  int saved_ = -1;
};

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QByteArray kCutSidecar =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
    " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Label=\"Gr";

}  // namespace

TEST(XmpComplaints, AnUnreadableSidecarIsNamedOnceInTheLogAndNothingReachesStderr) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo_forget_unreadable_xmp_reports();
  const QString image = dir.filePath("IMG_1.CR2");
  const QString sidecar = dir.filePath("IMG_1.xmp");
  ASSERT_TRUE(writeFile(image, QByteArray(64, 'r')));
  ASSERT_TRUE(writeFile(sidecar, kCutSidecar));
  const KMO_XMPWConfig config = makeXMPConfigFromSettings(KMO_Prefs(), 1);
  const QString mark = QStringLiteral("Unreadable XMP in %1: ").arg(sidecar);

  LogCapture log;
  StderrToFile err;
  // The list, the panels and the writer read the same file again and again.
  for (int i = 0; i < 3; ++i) {
    XMPData data;
    EXPECT_FALSE(readXmpData(image, QByteArray(), data, XMPF_ALL_READ, config, nullptr, nullptr));
  }
  // A packet handed over from the image itself names the image.
  XMPData data;
  readXmpData(image, QByteArray("<x:xmpmeta"), data, XMPF_ALL_READ, config, nullptr, nullptr);
  EXPECT_EQ(err.text(), QString());
  EXPECT_EQ(LogCapture::count(mark), 1) << qPrintable(LogCapture::lines().join('\n'));
  EXPECT_EQ(LogCapture::count(QStringLiteral("Unreadable XMP in %1: ").arg(image)), 1);
  for (const QString& line : LogCapture::lines()) {
    if (!line.contains(mark)) continue;
    // The reason is the parser's own, not an empty tail.
    EXPECT_GT(line.mid(line.indexOf(mark) + mark.size()).trimmed().size(), 3) << qPrintable(line);
  }

  // Other broken content in the same file is news.
  ASSERT_TRUE(writeFile(sidecar, "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF>"));
  EXPECT_FALSE(readXmpData(image, QByteArray(), data, XMPF_ALL_READ, config, nullptr, nullptr));
  EXPECT_EQ(LogCapture::count(mark), 2);
}

TEST(XmpComplaints, AFailedParseSaysWhyAndASuccessfulOneClearsIt) {
  KMO_XmpTree tree;
  ASSERT_TRUE(tree.isValid());
  EXPECT_FALSE(tree.parse(kCutSidecar));
  EXPECT_FALSE(tree.parseError().isEmpty());
  EXPECT_FALSE(tree.parse(QByteArray()));
  EXPECT_FALSE(tree.parseError().isEmpty());
  EXPECT_TRUE(tree.parse(QByteArray("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"></x:xmpmeta>")));
  EXPECT_TRUE(tree.parseError().isEmpty());
}

TEST(XmpComplaints, ACaptureTakesItsOwnThreadsTextOnlyAndNests) {
  StderrToFile err;
  QString outer, inner;
  {
    KMO_XmpComplaintCapture capture;
    std::cerr << "first complaint" << std::endl;
    std::thread other([] { std::cerr << "another thread's line" << std::endl; });
    other.join();
    {
      KMO_XmpComplaintCapture nested;
      std::cerr << "  nested one  \n";
      inner = nested.text();
    }
    std::cerr << "second complaint\n";
    outer = capture.text();
  }
  std::cerr << "after the capture" << std::endl;
  EXPECT_EQ(inner, "nested one");
  EXPECT_EQ(outer, "first complaint; second complaint");
  const QString reached = err.text();
  EXPECT_TRUE(reached.contains("another thread's line")) << qPrintable(reached);
  EXPECT_TRUE(reached.contains("after the capture")) << qPrintable(reached);
  EXPECT_FALSE(reached.contains("complaint")) << qPrintable(reached);
  EXPECT_FALSE(reached.contains("nested")) << qPrintable(reached);
}

}  // namespace xmp_complaints_test
