// Files dropped onto a folder of the folder tree or of the favourites:
// copied or moved there by the copy and move engine.
#include <QDebug>
#include <QFileInfo>

#include <algorithm>

#include "app/kmo_mainwindow.h"
#include "fileops/base/drop_to_folder.h"
#include "fileops/window_copy_move.h"
#include "fileops/window_reject.h"
#include "folders/folders_controller.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_values.h"

namespace {

// The recent-folder list keeps at most this many folders.
constexpr int kRecentFolders = 10;

// Connects the drop run to the main window: the run asks this host about the target folder, the
// user's choice and the listed files, and starts the copy or move through it. The host lives on
// the stack for one drop and keeps only a reference to the window. Dropped paths become rows of
// the thumbnail model before they become a file list, so paths without a row fall out.
class WindowDropHost : public KMO_DropHost {
 public:
  explicit WindowDropHost(KMO_MainWindow& w) : w(w) {}

  int pref(const char* key) override { return prefInt(w.prefs, key); }
  void log(const QString& line) override { qDebug().noquote() << line; }
  bool writableFolder(const QString& folder) override {
    const QFileInfo info(folder);
    return info.exists() && info.isDir() && info.isWritable();
  }
  void box(const QString& title, const QString& text) override {
    w.rejectParts()->showBox(kmo_folder_box_t{true, title, text});
  }
  kmo_drop_choice ask(const kmo_drop_question_t& question) override {
    return w.rejectParts()->askDrop(question);
  }
  void rememberFolder(const QString& folder, int position) override {
    QStringList& list = w.recentFolders;
    // Removing the folder first keeps it from being listed twice, and the size used below no
    // longer counts it.
    list.removeAll(folder);
    // The position is held between 0 and the list size: with 4 folders left, 7 becomes 4 and -1
    // becomes 0. An insert at 0 into 10 others makes 11, and the loop below drops the last.
    list.insert(std::min(std::max(position, 0), int(list.size())), folder);
    while (list.size() > kRecentFolders) list.removeLast();
    w.updateRecentFolderActions();
  }
  void updateRecentCopyToFolders(const QString& folder) override {
    w.foldersController()->updateRecentCopyToFolders(folder);
  }
  void updateRecentMoveToFolders(const QString& folder) override {
    w.foldersController()->updateRecentMoveToFolders(folder);
  }
  kmo_filelist_t listedFiles(const QStringList& paths) override {
    kmo_filelist_t files;
    KMO_ThumbModel* model = w.thumbnailData ? w.thumbnailData->model : nullptr;
    // Without a model no path can have a row, so the list stays empty.
    if (!model) return files;
    QList<int> rows;
    for (const QString& path : paths) {
      const int row = w.copyMoveParts()->rowOfPath(path);
      if (row >= 0 && !rows.contains(row)) rows << row;
    }
    // Sorting puts the files in row order, not drop order: paths found at rows 7, 2 and 7 give
    // rows 2 and 7.
    std::sort(rows.begin(), rows.end());
    for (int row : rows) files.add(w.copyMoveParts()->rowPath(row));
    return files;
  }
  void copyOrMove(const kmo_filelist_t& files, const QString& destination, const QString& singleFile,
                  unsigned mode) override {
    w.copyOrMoveFilesTo(files, destination, singleFile, mode);
  }

 private:
  KMO_MainWindow& w;
};

}  // namespace

void KMO_MainWindow::filesDroppedToFolder(const QString& folder, const QList<QUrl>& urls) {
  WindowDropHost host(*this);
  runFilesDropped(host, folder, urls);
}
