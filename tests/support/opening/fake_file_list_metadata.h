#pragma once
// The metadata decoder as the file-list receiver sees it: every request
// kept for the test to read.
#include <QList>
#include <QSet>
#include <QString>

#include "browse/opening/base/file_list_metadata_port.h"

namespace kmo::test {

class FakeFileListMetadata : public KMO_FileListMetadataPort {
 public:
  struct Request {
    DualFileInfoList list;
    unsigned mask;
    unsigned queueFlags;
  };

  void cleanupMissingFiles(const QString& folder, const DualFileInfoList&) override {
    cleanedFolders << folder;
    if (journal) *journal << "cleanup:" + folder;
  }
  void setListFolders(const QSet<QString>& f) override {
    folders = f;
    ++folderChanges;
  }
  void decodeFiles(const DualFileInfoList& list, unsigned mask, unsigned queueFlags) override {
    requests.append({list, mask, queueFlags});
  }
  void clearListQueue() override { ++queueClears; }
  void rereadChangedFiles(const DualFileInfoList& list) override { rereads.append(list); }

  QStringList cleanedFolders;
  // A journal shared with other fakes (see FakeCalls) that also notes the
  // clean-ups, for the order of calls across ports; none when null.
  QStringList* journal = nullptr;
  QSet<QString> folders;
  int folderChanges = 0;
  QList<Request> requests;
  int queueClears = 0;
  QList<DualFileInfoList> rereads;
};

}  // namespace kmo::test
