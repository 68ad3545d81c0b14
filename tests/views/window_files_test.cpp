// The files the image windows show, their drag pictures, and the clean-up
// of secondary windows whose files left the list.
#include "views/window_files.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>

namespace {

// Checks KMO_WindowFiles against a host made of plain fields: which file a window offers for
// dragging, which picture goes with it, and which secondary windows are emptied once their file
// has left the list. Window -1 is the primary one and 0 to 2 are the secondary ones. A path counts
// as listed when it is a key of listedPictures, whatever picture it holds. Emptying a window is
// only recorded in cleared; the file in secondary stays until a test removes it.
struct FakeHost : KMO_WindowFilesHost {
  bool ready = true;
  QString current;
  bool gridWithoutRaw = false;
  QString selected;
  QString secondary[3];
  QHash<QString, QVariant> listedPictures;  // listed paths and their pictures
  QList<int> cleared;

  bool startupFinished() const override { return ready; }
  QString currentFile() const override { return current; }
  bool gridWithoutRawRead() const override { return gridWithoutRaw; }
  QString selectedThumbnailFile() const override { return selected; }
  // Indexes the three entries directly, so a window number has to be within 0 to 2 by the time it
  // gets here.
  QString secondaryFile(int window) const override { return secondary[window]; }
  bool listed(const QString& path) const override { return listedPictures.contains(path); }
  // An unlisted path gives an invalid QVariant, which must end up as a null drag picture.
  QVariant dragPicture(const QString& path) const override { return listedPictures.value(path); }
  void clearSubwindow(int window) override { cleared << window; }
  void patchUrl(QUrl&) override {}
};

TEST(WindowFiles, FileOfEachWindow) {
  struct Case {
    const char* what;
    QString current;
    bool gridWithoutRaw;
    int window;
    QString expected;
  };
  // The first row also sets the grid flag, to show that a current file wins over the selection;
  // the selection counts only when there is no current file and the flag is set.
  const Case cases[] = {
      {"primary window: the current file", "/p/cur.dng", true, -1, "/p/cur.dng"},
      {"no current file in the grid without raw reading: the selection", "", true, -1, "/p/sel.dng"},
      {"no current file otherwise: none", "", false, -1, ""},
      {"secondary window 0", "/p/cur.dng", false, 0, "/p/w0.dng"},
      {"secondary window without a file", "/p/cur.dng", false, 1, ""},
      {"secondary window 2", "/p/cur.dng", false, 2, "/p/w2.dng"},
      {"window 3 is no window", "/p/cur.dng", false, 3, ""},
      {"window -2 is no window", "/p/cur.dng", false, -2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    host.current = c.current;
    host.gridWithoutRaw = c.gridWithoutRaw;
    host.selected = QStringLiteral("/p/sel.dng");
    host.secondary[0] = QStringLiteral("/p/w0.dng");
    host.secondary[2] = QStringLiteral("/p/w2.dng");
    host.listedPictures[QStringLiteral("/p/w0.dng")] = QPixmap(40, 30);
    KMO_WindowFiles files(host);
    EXPECT_EQ(files.dragFilename(c.window), c.expected);
    // A window that offers no file must not offer a picture either.
    if (c.expected.isEmpty()) EXPECT_TRUE(files.dragFilenameIcon(c.window).isNull());
  }
}

TEST(WindowFiles, DragPictureComesFromTheListedRow) {
  FakeHost host;
  host.current = QStringLiteral("/p/cur.dng");
  host.secondary[0] = QStringLiteral("/p/unlisted.dng");
  host.secondary[1] = QStringLiteral("/p/text.dng");
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::red);
  host.listedPictures[host.current] = image;  // converted to a pixmap
  // This path is listed, but its value is text, so the lookup succeeds and only the conversion to
  // a picture yields nothing.
  host.listedPictures[host.secondary[1]] = QStringLiteral("not a picture");
  KMO_WindowFiles files(host);
  EXPECT_EQ(files.dragFilenameIcon(-1).size(), QSize(40, 30));
  EXPECT_TRUE(files.dragFilenameIcon(0).isNull());
  EXPECT_TRUE(files.dragFilenameIcon(1).isNull());
}

TEST(WindowFiles, OnlyWindowsWhoseFilesLeftTheListAreEmptied) {
  FakeHost host;
  host.secondary[0] = QStringLiteral("/p/kept.dng");
  host.secondary[2] = QStringLiteral("/p/gone.dng");
  // A null pixmap is enough: the clean-up asks whether the path is listed, not whether it has a
  // picture.
  host.listedPictures[host.secondary[0]] = QPixmap();
  KMO_WindowFiles files(host);
  files.checkMultiwindowFiles();
  // Window 1 has no file, and an empty path is not listed either, yet it must not be cleared along
  // with window 2.
  EXPECT_EQ(host.cleared, QList<int>{2});
}

TEST(WindowFiles, DragsWaitForTheStartUp) {
  FakeHost host;
  KMO_WindowFiles files(host);
  EXPECT_TRUE(files.dragSourceReady());
  // Changed after files was built, so the answer has to come from the host at each call.
  host.ready = false;
  EXPECT_FALSE(files.dragSourceReady());
}

}  // namespace

// Each window, the first and the last among them, is emptied when its own
// file alone left the list; windows without a file are left as they are.
TEST(WindowFiles, EachWindowIsEmptiedWhenItsOwnFileLeftTheList) {
  for (int gone = 0; gone < 3; ++gone) {
    SCOPED_TRACE(gone);
    FakeHost host;
    for (int w = 0; w < 3; ++w) {
      host.secondary[w] = QStringLiteral("/p/%1.dng").arg(w);
      // The other two files stay listed, so clearing by position or clearing all windows would
      // show.
      if (w != gone) host.listedPictures[host.secondary[w]] = QPixmap();
    }
    KMO_WindowFiles files(host);
    files.checkMultiwindowFiles();
    EXPECT_EQ(host.cleared, QList<int>{gone});
    host.cleared.clear();
    // The fake does not empty the window itself, so the test does; a second pass must then leave
    // the window alone.
    host.secondary[gone].clear();
    files.checkMultiwindowFiles();
    EXPECT_TRUE(host.cleared.isEmpty());
  }
}
