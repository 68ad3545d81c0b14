#include "xmp/xmp_source.h"

#include <gtest/gtest.h>

#include <QMutexLocker>
#include <QTemporaryDir>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/xmp/foreign_sidecar.h"
#include "tests/support/xmp/xmp_fixtures.h"
#include "vocab/kmo_prefs.h"
#include "xmp/xmp_config_from_settings.h"
#include "xmp/xmp_namespaces.h"
#include "xmp/xmp_read.h"
#include "xmp/xmp_serializer.h"
#include "xmp/xmp_tree.h"
#include "xmp/xmp_write.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace xmp_xmp_source_test {

namespace {

// A JPEG file with another program's XMP beside an EXIF segment whose TIFF
// header the toolkit's JPEG handler cannot read.
std::vector<uint8_t> jpegWithUnreadableExif() {
  kmo::test::JpegRecipe recipe;
  const char exif[] = "Exif\0\0M\0-*\0\0\0\x08\0\0";
  recipe.segments.push_back({0xE1, std::vector<uint8_t>(exif, exif + sizeof exif - 1)});
  recipe.segments.push_back(
      {0xE1, kmo::test::xmpApp1(kmo::test::foreignSidecar("xmp:Rating=\"2\" xmp:Label=\"Green\""))});
  return kmo::test::makeJpeg(recipe);
}

QString textOf(const KMO_XmpTree& tree, const char* ns, const char* name) {
  QString value;
  return tree.getText(ns, name, value) == xmp_get_t::found ? value : QStringLiteral("-");
}

// The XMP of a JPEG file is read, and kept by a write, whatever its other
// segments hold: an EXIF segment the toolkit cannot read does not hide the
// XMP segment beside it.
TEST(XmpSource, AJpegsXmpIsReadAndKeptBesideExifTheToolkitCannotRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.jpg"));
  ASSERT_FALSE(kmo::test::writeBytes(path, jpegWithUnreadableExif()).isEmpty());
  const KMO_XMPWConfig config = makeXMPConfigFromSettings(KMO_Prefs(), 1);

  XMPData read;
  EXPECT_TRUE(__getXMPData(path, QByteArray(), read, XMPF_ALL_READ, config, nullptr, nullptr));
  EXPECT_EQ(read.rating, 2);

  KMO_XMPWConfig intoJpeg = config;
  intoJpeg.flags |= XMPW_WRITE_JPEG;
  XMPData data;
  data.rating = 5;
  ASSERT_EQ(writeXMPData(path, QString(), QByteArray(), data, XMPF_RATING, intoJpeg, nullptr, nullptr, nullptr),
            XMPR_WRITTEN);
  KMO_XmpTree tree;
  QDateTime date;
  {
    QMutexLocker lock(&_metaSerializer);
    ASSERT_TRUE(readXMPFile(tree, nullptr, path, QByteArray(), date, nullptr, nullptr, nullptr, config.flags));
  }
  EXPECT_EQ(textOf(tree, xmp_basic_namespace_uri, "Rating"), "5");
  EXPECT_EQ(textOf(tree, xmp_basic_namespace_uri, "Label"), "Green");
  EXPECT_EQ(textOf(tree, kmo::test::foreign_xmp_namespace_uri, "Keep"), "kept value");
}

}  // namespace

}  // namespace xmp_xmp_source_test
