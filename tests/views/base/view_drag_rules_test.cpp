/*
 * Checks what a drop on a view opens, which drags from inside the program are accepted, which URLs
 * count as file references and where the hot spot of a drag lies. Drops run as a table of window,
 * folders, files and origin against the expected kind, path and flags. The acceptance rule looks
 * at the disk, so its test first creates files in a temporary directory.
 */
#include "views/base/view_drag_rules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/qt_gtest_printers.h"

namespace {

TEST(ViewDragRules, WhatADropOpens) {
  const QStringList folders{"/d/one", "/d/two"};
  const QStringList files{"/f/a.dng", "/f/b.dng", "/f/c.dng"};
  struct Case {
    const char* what;
    // -1 is the primary window; 0 and above are secondary ones, so 0 must not be taken for the
    // primary.
    int window;
    QStringList folders, files;
    bool fromInside;
    kmo_view_drop_t::kind_t kind;
    QString path;
    unsigned flags;
  };
  const Case cases[] = {
      {"primary: the first folder wins over files", -1, folders, files, false, kmo_view_drop_t::FOLDER,
       "/d/one", 0x15},
      {"primary: the first of three files", -1, {}, files, false, kmo_view_drop_t::FILE, "/f/a.dng", 0},
      {"primary: a file from inside the program", -1, {}, files, true, kmo_view_drop_t::FILE, "/f/a.dng", 0},
      {"primary: nothing usable", -1, {}, {}, false, kmo_view_drop_t::NOTHING, "", 0},
      {"secondary: the first file", 1, folders, files, false, kmo_view_drop_t::FILE_TO_SECONDARY, "/f/a.dng",
       0},
      {"secondary: folders alone do nothing", 2, folders, {}, false, kmo_view_drop_t::NOTHING, "", 0},
      {"the first secondary window: the first file", 0, folders, files, true,
       kmo_view_drop_t::FILE_TO_SECONDARY, "/f/a.dng", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const kmo_view_drop_t drop = kmo_viewDrop(c.window, c.folders, c.files, c.fromInside);
    EXPECT_EQ(drop.kind, c.kind);
    EXPECT_EQ(drop.path, c.path);
    EXPECT_EQ(drop.flags, c.flags);
    // Only a file for the primary window tells where its drag started.
    EXPECT_EQ(drop.fromInside, c.kind == kmo_view_drop_t::FILE && c.fromInside);
  }
}

TEST(ViewDragRules, InsideDragsBringOneReadableFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = QDir(dir.path()).filePath("a.dng");
  const QString other = QDir(dir.path()).filePath("b.dng");
  // Both files have to exist, or the pair below could be refused for a missing file instead of for
  // its count. Their being empty does not matter.
  for (const QString& path : {file, other}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QUrl fileUrl = QUrl::fromLocalFile(file);
  EXPECT_TRUE(kmo_insideDragAcceptable({fileUrl}));
  EXPECT_FALSE(kmo_insideDragAcceptable({}));
  EXPECT_FALSE(kmo_insideDragAcceptable({fileUrl, QUrl::fromLocalFile(other)}));
  EXPECT_FALSE(kmo_insideDragAcceptable({QUrl::fromLocalFile(dir.path())}));
  EXPECT_FALSE(kmo_insideDragAcceptable({QUrl::fromLocalFile(QDir(dir.path()).filePath("missing.dng"))}));
  EXPECT_FALSE(kmo_insideDragAcceptable({QUrl(QStringLiteral("https://example.org/a.dng"))}));
}

TEST(ViewDragRules, FileReferencesAndHotSpot) {
  EXPECT_TRUE(kmo_isFileReferenceUrl(QUrl(QStringLiteral("file:///.file/id=6571367.2773272"))));
  // The same /.file/id= text inside an ordinary path is no reference; it has to begin the path.
  EXPECT_FALSE(kmo_isFileReferenceUrl(QUrl::fromLocalFile(QStringLiteral("/home/u/.file/id=1"))));
  // The hot spot lies on the diagonal, 650 giving (650, 650). Negative sizes are held to 0, and
  // with false the size is ignored.
  EXPECT_EQ(kmo_dragHotSpot(true, 650), QPoint(650, 650));
  EXPECT_EQ(kmo_dragHotSpot(true, 0), QPoint(0, 0));
  EXPECT_EQ(kmo_dragHotSpot(true, -5), QPoint(0, 0));
  EXPECT_EQ(kmo_dragHotSpot(false, 650), QPoint(0, 0));
}

}  // namespace
