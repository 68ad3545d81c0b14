#include "app/kmo_app.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

TEST(KMO_App, CommandLineSortsPathsAndSkipsOptions) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/shoot");
  const QString file = dir.path() + QStringLiteral("/a.cr2");
  QDir().mkpath(folder);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  std::vector<QByteArray> args = {"kelmora",      "-NewInstance", file.toUtf8(),
                                  folder.toUtf8(), "-ENABLERAW",   (dir.path() + "/missing").toUtf8(),
                                  "-enableraw2"};
  std::vector<char*> argv;
  for (QByteArray& a : args) argv.push_back(a.data());
  const KMO_App::command_line_t paths = KMO_App::readCommandLine(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(paths.folders, QStringList{folder});
  EXPECT_EQ(paths.files, QStringList{file});
}

TEST(KMO_App, OpenDocumentQuietPeriods) {
  KMO_App::open_event_times_t t;
  EXPECT_TRUE(t.admitFolder(10000));
  EXPECT_FALSE(t.admitFolder(12000));  // exactly 2000 ms later
  EXPECT_TRUE(t.admitFolder(14001));
  // A folder event starts the file period too.
  EXPECT_FALSE(t.admitFile(15000));
  EXPECT_TRUE(t.admitFile(17001));
  // A file event does not delay a folder event.
  EXPECT_TRUE(t.admitFolder(17002));
  KMO_App::open_event_times_t u;
  EXPECT_TRUE(u.admitFile(5000));
  EXPECT_FALSE(u.admitFile(6000));
  EXPECT_FALSE(u.admitFile(7500));  // each ignored event restarts the period
  EXPECT_TRUE(u.admitFile(9501));
  EXPECT_TRUE(u.admitFolder(9502));
  // A fresh record counts both periods from the clock's zero: the first
  // event is taken once the quiet period has passed, and not at its end.
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "folder" : "file");
    KMO_App::open_event_times_t atEnd, past;
    EXPECT_FALSE(folder ? atEnd.admitFolder(2000) : atEnd.admitFile(2000));
    EXPECT_TRUE(folder ? past.admitFolder(2001) : past.admitFile(2001));
  }
}

TEST(KMO_App, OperatingSystemVersionText) {
  EXPECT_EQ(KMO_App::osArch(), QStringLiteral("x64"));
  ASSERT_EQ(KMO_App::osVersionNumbers().size(), 3);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.x64$")).match(KMO_App::osVersion()).hasMatch())
      << KMO_App::osVersion().toStdString();
}
