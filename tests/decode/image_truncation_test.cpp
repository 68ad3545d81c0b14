// Cut image files end with a defined result from every reader, never a crash
// or a read beyond the data.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "decode/kmo_jpeg_reader.h"
#include "tests/support/samples.h"

namespace {

// One reader decodes all the cuts in turn, so whatever a broken file leaves behind in it is
// carried into the next decode.
TEST(ImageTruncation, EveryCutSampleEndsWithADefinedCode) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  KMO_JPEG_Reader reader(0, nullptr);
  int cuts = 0;
  for (const char* folder : {"jpeg", "png", "tiff"}) {
    const QDir samples(QString::fromStdString(kmo::test::samplePath(folder)));
    for (const QFileInfo& info : samples.entryInfoList(QDir::Files)) {
      QFile file(info.filePath());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      // A 3000-byte sample is cut to 64, 1000 and 2993 bytes; a sample shorter than 64 bytes stays
      // whole in the first round, because left() returns everything.
      for (qint64 length : {qint64(64), qint64(bytes.size() / 3), qint64(bytes.size() - 7)}) {
        SCOPED_TRACE(info.fileName().toStdString() + " cut at " + std::to_string(length));
        const QString cut = dir.filePath(QString("cut%1.%2").arg(cuts++).arg(info.suffix()));
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(int(length)));
        // Closing flushes the bytes to disk before the reader opens the file by its path.
        out.close();
        JpegItem item;
        const int result = reader.fileReaderProc(cut, &item, 100, true);
        EXPECT_TRUE(result >= 0 && result <= 4);
        EXPECT_TRUE(item.image.decodeResult >= 0 && item.image.decodeResult <= 4);
      }
    }
  }
  // Empty sample folders would skip every check above and still pass.
  EXPECT_GE(cuts, 27 * 3);
}

}  // namespace
