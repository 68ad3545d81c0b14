/*
 * Turns the built-in patterns and the user's paths into one list of expressions, in which a single
 * match is enough to leave an entry out.
 */
#include "folders/base/folder_stop_list.h"

namespace {

// The home root (/home) stays visible: the users' folders live below it.
const char* const kDenyFolders[] = {
    "^/bin$",
    "^/private$",
    "^/etc$",
    "^/cores$",
    "^/dev$",
    "^/net$",
    "^/sbin$",
    "^/usr$",
    "^/var$",
    "^/tmp$",
    "^/Network$",
    "^/Library/Documentation/User Information.localized$",
    "^/Volumes/Time Machine Backups$",
    "\\.sparsebundle$",
    "/\\.",
    "\\.lrdata$",
    // The kernel's and the running system's own trees.
    "^/proc$",
    "^/sys$",
    "^/run$",
};

}  // namespace

const QStringList& denyFolders() {
  // The lambda runs once, on the first call; later calls get a reference to the same list.
  static const QStringList list = [] {
    QStringList l;
    for (const char* p : kDenyFolders) l << QString::fromLatin1(p);
    return l;
  }();
  return list;
}

QList<QRegularExpression> makeStopList(const QSet<QString>& disabledPrefixes, bool allFiles) {
  QList<QRegularExpression> filters;
  for (const QString& prefix : disabledPrefixes) {
    // The path "/" becomes "^/$" and matches the root alone; as "^/" it would match every absolute
    // path and empty the tree. Longer paths stay open at the end, so the folders below them match
    // too.
    const QString pattern = prefix.size() == 1 ? QStringLiteral("^%1$").arg(prefix) : QStringLiteral("^%1").arg(prefix);
    filters << QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
  }
  // Showing all files lifts only the built-in list; the user's own disabled paths still apply.
  if (!allFiles)
    for (const QString& p : denyFolders()) filters << QRegularExpression(p, QRegularExpression::CaseInsensitiveOption);
  return filters;
}
