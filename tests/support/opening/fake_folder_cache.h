#pragma once
// The file-name cache's folder requests, written to a journal
// ("open:<dir>:<opts>", "query:<dir>", "queryUndo:<dir>").
#include <QString>
#include <QStringList>

#include "browse/opening/base/folder_cache_port.h"

namespace kmo::test {

class FakeFolderCache : public KMO_FolderCachePort {
 public:
  void openFolder(const QString& dir, int opts) override { calls << QString("open:%1:%2").arg(dir).arg(opts); }
  void queryFolder(const QString& dir) override { calls << "query:" + dir; }
  void queryFolderForUndo(const QString& dir) override { calls << "queryUndo:" + dir; }

  QStringList calls;
};

}  // namespace kmo::test
