/*
 * Carries out one drop of files on a folder through the KMO_DropHost interface, which supplies
 * preferences, dialogs and the copy or move itself. runFilesDropped checks the folder, gathers the
 * files, settles between copy and move, and only then records the folder and starts the operation.
 * dropQuestion builds the texts for the mode that asks first.
 */
#include "fileops/base/drop_to_folder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "fileops/base/copy_move_rules.h"
#include "vocab/pref_keys.h"

namespace {

// The operation words handed to the copy and move engine.
constexpr unsigned kCopyWithoutAsking = kmo_cm_no_confirm;
// The move picked in the question carries the no_confirm bit, since the user has just answered;
// the move made without the question does not.
constexpr unsigned kMoveChosen = kmo_cm_move | kmo_cm_no_confirm;
constexpr unsigned kMoveWithoutAsking = kmo_cm_move;
constexpr int kMinLabelChars = 45;

QString plural(int count) {
  return count > 1 ? QStringLiteral("s") : QString();
}

}  // namespace

// Names the first file and counts the rest: three URLs give "... and 2 other files". File and
// folder names are HTML-escaped because the text is markup.
kmo_drop_question_t dropQuestion(const QString& firstFile, int urlCount, const QString& folder) {
  kmo_drop_question_t q;
  const QString others = urlCount >= 2 ? QStringLiteral(" and %1 other files").arg(urlCount - 1) : QString();
  const QString native = QDir::toNativeSeparators(folder);
  q.title = QStringLiteral("Select file%1 drop processing action").arg(plural(urlCount));
  // The three values go into one arg call, so a "%2" inside a file name is not taken for a
  // placeholder.
  q.text = QStringLiteral(
               "You are going to drop <b>%1%2</b><br/>to folder <b>%3</b><p>Please select drop action "
               "using the buttons below")
               .arg(QFileInfo(firstFile).fileName().toHtmlEscaped(), others, native.toHtmlEscaped());
  q.copyButton = QStringLiteral("&Copy file%1").arg(plural(urlCount));
  q.moveButton = QStringLiteral("&Move file%1").arg(plural(urlCount));
  // A 60-character folder path asks for 60, a 20-character one for the minimum of 45.
  q.labelWidthChars = std::max(kMinLabelChars, int(native.size()));
  return q;
}

void runFilesDropped(KMO_DropHost& host, const QString& folder, const QList<QUrl>& urls) {
  if (urls.isEmpty()) return;
  if (!host.writableFolder(folder)) {
    host.box(QStringLiteral("Incorrect drop destination"),
             QStringLiteral(
                 "You've chosen folder <b>%1</b> as file%2 drop destination<p>This folder does not exist, "
                 "or it is not a folder, please choose another one")
                 .arg(QDir::toNativeSeparators(folder).toHtmlEscaped(), plural(urls.size())));
    return;
  }
  const int dropMode = host.pref(pref_key::DropToFoldersMode);
  // 0 copies at once, 1 asks, 2 moves at once; larger values ignore the drop.
  if (dropMode > 2) return;

  // One URL is the one file; several are the dropped files that the list
  // holds, never the check marks, which need not match what was dragged.
  QString singleFile;
  // Stays empty for a single URL, where singleFile names the file instead.
  kmo_filelist_t files;
  if (urls.size() == 1) {
    singleFile = urls.first().toLocalFile();
  } else {
    QStringList paths;
    for (const QUrl& url : urls) paths << url.toLocalFile();
    files = host.listedFiles(paths);
    if (files.isEmpty()) {
      host.log(
          QStringLiteral("filesDroppedToFolder: none of the %1 dropped files is listed").arg(urls.size()));
      return;
    }
  }

  bool move = dropMode == 2;
  unsigned mode = move ? kMoveWithoutAsking : kCopyWithoutAsking;
  if (dropMode == 1) {
    const kmo_drop_choice choice = host.ask(dropQuestion(urls.first().toLocalFile(), urls.size(), folder));
    if (choice == kmo_drop_choice::Cancel) return;
    move = choice == kmo_drop_choice::Move;
    mode = move ? kMoveChosen : kCopyWithoutAsking;
  }
  // Reached only after the question is settled, so a cancelled drop leaves the remembered folders
  // unchanged.
  host.rememberFolder(folder, 1);
  if (host.pref(pref_key::RememberDropTargets) > 0) {
    if (move)
      host.updateRecentMoveToFolders(folder);
    else
      host.updateRecentCopyToFolders(folder);
  }
  host.copyOrMove(files, folder, singleFile, mode);
}
