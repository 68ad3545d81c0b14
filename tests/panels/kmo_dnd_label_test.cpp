/*
 * Sends made-up drag-enter and drop events straight to the label, without a real drag, and reads
 * the outcome from spies on its two signals. The fixture puts a folder and three small files on
 * disk for the URLs to point at. The spies add up over a whole test, so a later count includes
 * what earlier drops emitted.
 */
#include "panels/kmo_dnd_label.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMainWindow>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class DndLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("shoot"));
    for (const char* name : {"a.dng", "b.dng", "c.dng"}) {
      QFile file(dir.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("raw");
    }
  }
  QUrl local(const char* name) const { return QUrl::fromLocalFile(dir.filePath(name)); }

  // Drops the URLs on the label and answers whether it accepted the drag.
  bool drop(KMO_DND_Label& label, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &enter);
    // A drag-enter event starts out ignored, so it counts as accepted only once the label has
    // taken it. A refused drag ends here and gets no drop event.
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &dropped);
    return true;
  }

  QTemporaryDir dir;
  KMO_DND_Label label;
  // The spies watch the label, so they are declared after it and destroyed before it.
  QSignalSpy files{&label, &KMO_DND_Label::ev_fileDropped};
  QSignalSpy folders{&label, &KMO_DND_Label::ev_folderDropped};
};

TEST_F(DndLabelTest, FoldersBeforeFilesAndOnlyTheFirst) {
  EXPECT_TRUE(drop(label, {local("a.dng"), local("shoot"), local("b.dng")}));
  ASSERT_EQ(folders.count(), 1);
  EXPECT_EQ(folders[0][0].toString(), dir.filePath("shoot"));
  EXPECT_EQ(folders[0][1].toInt(), 17);
  EXPECT_EQ(files.count(), 0);

  EXPECT_TRUE(drop(label, {local("a.dng"), local("b.dng"), local("c.dng")}));
  ASSERT_EQ(files.count(), 1);
  EXPECT_EQ(files[0][0].toString(), dir.filePath("a.dng"));
}

TEST_F(DndLabelTest, UnreadableOrRemoteDropsOpenNothing) {
  // Carrying URLs is enough for the drag to be accepted; the drop then emits nothing, as one URL
  // names no file on disk and the other is not local.
  EXPECT_TRUE(drop(label, {local("missing.dng"), QUrl("https://example.org/a.dng")}));
  EXPECT_EQ(files.count() + folders.count(), 0);

  QMimeData text;
  text.setText("a.dng");
  QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&label, &enter);
  EXPECT_FALSE(enter.isAccepted()) << "plain text is never taken";
}

// On the main window the label waits for the end of start-up.
TEST_F(DndLabelTest, RefusedUntilStartupHasFinished) {
  QMainWindow window;
  window.setProperty("startupState", 0);
  auto* onWindow = new KMO_DND_Label(&window);
  QSignalSpy opened(onWindow, &KMO_DND_Label::ev_fileDropped);
  EXPECT_FALSE(drop(*onWindow, {local("a.dng")}));
  // The same label now accepts, so the state at the time of the drag counts, not the one it was
  // built with.
  window.setProperty("startupState", 1);
  EXPECT_TRUE(drop(*onWindow, {local("a.dng")}));
  EXPECT_EQ(opened.count(), 1);
}

}  // namespace
