/*
 * Moves data keyed by path to the new names: first the decoder, caches and views, then the
 * recent-file actions, and last the stored thumbnail rows. The checked selection is rebuilt by a
 * function of its own. Both look paths up in lower case, as the keys of the rename map require.
 */
#include "browse/opening/base/rename_pass_on.h"

#include <QCoreApplication>
#include <QDir>

#include "vocab/rename_result.h"

void passRenameOn(KMO_RenamePassOnPort& port, const rename_result_t& rename) {
  port.decoderFilesRenamed(rename);
  port.jpegCacheRenamed(rename);
  port.rawCacheRenamed(rename);
  port.viewsRenamed(rename);

  const QStringList recent = port.recentFiles();
  for (int i = 0; i < qMin(recent.size(), kRenamedRecentFiles); ++i) {
    const auto found = rename.renameMap.constFind(recent.at(i).toLower());
    if (found == rename.renameMap.constEnd()) continue;
    // The index counts from 0 but the text from 1: a renamed entry 0 reads "&1" and the new path.
    const QString text = QDir::toNativeSeparators(
        QCoreApplication::translate("KMO_MainWindow", "&%1 %2").arg(i + 1).arg(found.value()));
    port.setRecentFile(i, found.value(), text);
  }

  // Only database work may follow this return.
  if (!port.thumbnailDatabaseInUse()) return;
  for (const KMO_Undo_filePair& pair : rename.files) {
    // The database's key is made from the lower-cased path: a change of
    // letter case keeps it.
    if (pair.kind != 0 || pair.from.compare(pair.to, Qt::CaseInsensitive) == 0) continue;
    port.queueDatabaseMove(pair.from, pair.to);
  }
}

void passRenamedSelectionOn(KMO_RenamePassOnPort& port, const QStringList& selection,
                            const rename_result_t& rename) {
  QStringList paths;
  int replaced = 0;
  for (const QString& path : selection) {
    const auto found = rename.renameMap.constFind(path.toLower());
    if (found == rename.renameMap.constEnd()) {
      paths << path;
    } else {
      paths << found.value();
      ++replaced;
    }
  }
  // The whole list is set again in its old order, with the paths that kept their names included.
  if (replaced > 0) port.setSelectionByPaths(paths);
}
