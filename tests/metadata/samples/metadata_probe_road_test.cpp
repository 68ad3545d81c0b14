// `kmo_probe meta --workers 4 --thumbs DIR --json` on every JPEG, PNG, TIFF
// and raw sample: the real decoder, four workers and the receiver give each
// file's capture time, orientation and pixel size as exiftool gives them,
// and write a thumbnail for every file that has one.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/metadata/samples/metadata_sample_reference.h"
#include "tests/support/samples.h"
#include "tools/kmo_probe/probe_commands.h"

namespace {

using kmo::test::kSamples;

TEST(MetadataThreadsProbe, MetaCommandGivesExiftoolValuesAndWritesThumbnails) {
  KMO_NEED_SAMPLES();
  QTemporaryDir thumbs;
  ASSERT_TRUE(thumbs.isValid());
  kmo_probe::Args args = {"--workers", "4", "--thumbs", thumbs.path().toStdString(), "--json"};
  for (const auto& row : kSamples) args.push_back(kmo::test::samplePath(row.path));
  testing::internal::CaptureStdout();
  const int code = kmo_probe::runMeta(args);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(out)).array();
  ASSERT_EQ(rows.size(), int(std::size(kSamples)));
  for (int i = 0; i < rows.size(); i++) {
    const auto& row = kSamples[i];
    SCOPED_TRACE(row.path);
    const QJsonObject o = rows[i].toObject();
    const kmo::test::Expected e = kmo::test::expectedFor(row);
    EXPECT_TRUE(o["answered"].toBool());
    EXPECT_EQ(o["captureTime"].toString().left(19), e.capture);
    EXPECT_EQ(o["captureMs"].toInt(), e.ms);
    EXPECT_EQ(o["orientation"].toInt(), e.orientation);
    EXPECT_EQ(QSize(o["width"].toInt(), o["height"].toInt()), e.size);
    const bool made = kmo::test::expectedThumb(row) == 0x80;
    const QString written = o["thumbFile"].toString();
    EXPECT_EQ(written.isEmpty(), !made) << qPrintable(o["thumbSource"].toString());
    if (!made) continue;
    const QImage image(written);
    EXPECT_EQ(image.size(), QSize(o["thumbWidth"].toInt(), o["thumbHeight"].toInt()));
    EXPECT_FALSE(image.isNull());
  }
}

}  // namespace
