/*
 * Carries a folder rename into stored paths, comparing with a closing slash on the old folder so
 * that only whole folder names match.
 */
#include "folders/base/rewrite_folder_list.h"

namespace {

QString withSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

QStringList rewriteFolderList(const QStringList& list, const QString& oldPath, const QString& newPath) {
  // An empty old folder names nothing; its prefix "/" would match every path.
  if (oldPath.isEmpty()) return list;
  // Renaming "/a/b" to "/a/c" turns "/a/b/x" into "/a/c/x" and leaves "/a/bc" alone.
  const QString from = withSlash(oldPath);
  const QString to = withSlash(newPath);
  QStringList out;
  out.reserve(list.size());
  for (const QString& path : list) {
    if (path.compare(oldPath, Qt::CaseInsensitive) == 0)
      out << newPath;
    else if (path.startsWith(from, Qt::CaseInsensitive))
      out << to + path.mid(from.size());
    else
      out << path;
  }
  return out;
}
