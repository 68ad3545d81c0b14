#include "folders/base/folder_refresh_chain.h"

#include <QFileInfo>

namespace {
constexpr int kMaxChain = 12;
}

QStringList folderRefreshChain(const QString& path) {
  const QFileInfo info(path);
  QString target = info.isSymLink() ? info.symLinkTarget() : path;
  QStringList chain{target};
  while (chain.size() < kMaxChain) {
    // A folder that no longer exists has no canonical folder above it.
    const QFileInfo current(target);
    const QString up = current.exists() ? current.canonicalPath() : QString();
    if (up.isEmpty() || up == chain.first()) break;
    chain.prepend(up);
    target = up;
  }
  return chain;
}
