/*
 * Runs revealInFileManager against a launcher that only records its calls, and compares the
 * recorded order per table row: the item is shown first, a folder opens only when that goes
 * unanswered, and an empty path calls nothing.
 */
#include "fileops/kmo_file_manager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records what would have been started.
class RecordingLauncher : public KMO_FileManagerLauncher {
 public:
  explicit RecordingLauncher(bool fileManagerAnswers) : answers(fileManagerAnswers) {}
  bool showItem(const QUrl& item) override {
    // Logged whatever the answer, so an unanswered attempt still precedes "open" in the list.
    calls << "show " + item.toString();
    return answers;
  }
  bool openFolder(const QString& folder) override {
    calls << "open " + folder;
    return true;
  }
  bool answers;
  QStringList calls;
};

TEST(RevealInFileManager, TheFileManagerShowsTheItemElseItsFolderOpens) {
  QTemporaryDir dir;
  const QString folder = dir.path();
  const QString file = dir.filePath("a b.raw");
  // The temporary QFile closes at once but leaves an empty file on disk, so this path is a real
  // file, unlike the folder row, which expects the folder itself to open.
  QFile(file).open(QIODevice::WriteOnly);
  const QString fileUrl = QUrl::fromLocalFile(file).toString();
  const QString folderUrl = QUrl::fromLocalFile(folder).toString();
  const struct {
    QString path;
    bool answers;
    QStringList calls;
  } cases[] = {
      {file, true, {"show " + fileUrl}},
      {file, false, {"show " + fileUrl, "open " + folder}},
      {folder, false, {"show " + folderUrl, "open " + folder}},
      {QString(), false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString() + (c.answers ? " answered" : " unanswered"));
    RecordingLauncher launcher(c.answers);
    revealInFileManager(c.path, launcher);
    EXPECT_EQ(launcher.calls, c.calls);
  }
}

}  // namespace
