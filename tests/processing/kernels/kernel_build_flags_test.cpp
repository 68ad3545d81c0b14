// The kernels give exactly the values of their scalar definition only when
// nothing is contracted into fused multiply-adds, and the plain variants run
// on any processor only when AVX2 code stays in the AVX2 sources.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace kernels_kernel_build_flags_test {

namespace {

TEST(KernelBuildFlags, KernelSourcesAreBuiltWithoutContractionAndOnlyAvx2SourcesForAvx2) {
  QFile file(QStringLiteral(KMO_COMPILE_COMMANDS));
  if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no compilation database: " << KMO_COMPILE_COMMANDS;
  const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
  int kernels = 0, avx2 = 0;
  for (const QJsonValue& v : entries) {
    const QJsonObject e = v.toObject();
    const QString path = e.value(QStringLiteral("file")).toString();
    const QString command = e.value(QStringLiteral("command")).toString();
    SCOPED_TRACE(path.toStdString());
    EXPECT_FALSE(command.contains(QLatin1String("-mfma")));
    EXPECT_FALSE(command.contains(QLatin1String("-march=native")));
    if (!path.contains(QLatin1String("/processing/kernels/")) || path.contains(QLatin1String("/tests/"))) {
      // The rest of the processing library runs on any processor.
      if (path.contains(QLatin1String("/processing/"))) EXPECT_FALSE(command.contains(QLatin1String("-mavx2")));
      continue;
    }
    ++kernels;
    EXPECT_TRUE(command.contains(QLatin1String("-ffp-contract=off")));
    const bool wide = path.endsWith(QLatin1String("_avx2.cpp")) || path.endsWith(QLatin1String("_f16c.cpp"));
    avx2 += wide;
    EXPECT_EQ(command.contains(QLatin1String("-mavx2")), wide);
    EXPECT_EQ(command.contains(QLatin1String("-mf16c")), wide);
  }
  EXPECT_GE(kernels, 15);
  EXPECT_GE(avx2, 7);
}

}  // namespace
}  // namespace kernels_kernel_build_flags_test
