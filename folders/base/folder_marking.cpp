/*
 * Answers the folder panel's path questions by comparing text, without asking the disk whether a
 * folder exists.
 */
#include "folders/base/folder_marking.h"

#include <QFileInfo>

namespace {

constexpr int kChainLength = 20;

}  // namespace

bool insideLimitFolder(const QString& path, const QString& limitFolder) {
  const QString lowered = path.toLower();
  const QString limit = limitFolder.toLower();
  // An empty limit becomes "/", which every absolute path starts with. For "/a" the prefix "/a/"
  // keeps "/ab" outside.
  const QString below = limit.endsWith(QLatin1Char('/')) ? limit : limit + QLatin1Char('/');
  return lowered == limit || lowered.startsWith(below);
}

bool looksLikeUrl(const QString& path) {
  const QLatin1String separator("://");
  return (path.size() > 6 && path.midRef(3, 3) == separator) ||
         (path.size() >= 8 && path.midRef(4, 3) == separator) ||
         (path.size() >= 9 && path.midRef(5, 3) == separator);
}

QStringList folderChain(const QString& path) {
  QStringList chain{path};
  while (chain.size() < kChainLength) {
    const QString parent = QFileInfo(chain.first()).path();
    // The parent of "/" is "/" again, so this test ends the climb at the top.
    if (parent.isEmpty() || parent == chain.first()) break;
    chain.prepend(parent);
  }
  if (path.startsWith(QLatin1String("//")) && chain.first() == QLatin1String("/")) chain.removeFirst();
  return chain;
}

bool folderDropAllowed(const QList<QUrl>& urls, const QString& destination) {
  if (urls.isEmpty()) return false;
  // Only the first file's folder is compared, and it stands for the whole drag.
  const QString source = QFileInfo(urls.first().toLocalFile()).absolutePath().toLower();
  const QString target = destination.toLower();
  if (source.isEmpty() && target.isEmpty()) return false;
  return source != target;
}
