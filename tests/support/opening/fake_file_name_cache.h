#pragma once
// A file-name cache whose fast lookup answers what the test set, and which
// records the requests it was sent.
#include <QList>

#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/filelist/base/kmo_file_name_cache_port.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakeFileNameCache : public KMO_FileNameCachePort, public FakeCalls {
 public:
  struct Request {
    QString file;
    int dir;
    unsigned flags;
  };

  KMO_FC_REFRESHFLAGS fastLookup(const QString& file, int dir, unsigned flags) override {
    lookups << Request{file, dir, flags};
    note("fastLookup " + file);
    // A hit answers with the request's bits, as the cache does.
    return knows.contains(file) ? (flags | fc_flags::directionBits(dir) | fc_flags::FastPath | fc_flags::OneEntry) : 0u;
  }
  void filecache_openKnownFile(const QString& file, int dir, unsigned extraflags) override {
    requests << Request{file, dir, extraflags};
    note("filecache_openKnownFile " + file);
  }
  void filecache_openFolder(const QString& dir, int opts) override {
    note(QStringLiteral("filecache_openFolder %1 %2").arg(dir).arg(opts));
  }
  void filecache_queryFolder(const QString& dir) override { note("filecache_queryFolder " + dir); }
  void filecache_queryFolderForUndo(const QString& dir) override { note("filecache_queryFolderForUndo " + dir); }
  void filecache_refreshCurrentDir(const QString& folder, unsigned flags) override {
    note(QStringLiteral("filecache_refreshCurrentDir %1 %2").arg(folder).arg(flags, 0, 16));
  }

  QStringList knows;  // files the fast lookup finds
  QList<Request> lookups;
  QList<Request> requests;
};

}  // namespace kmo::test
