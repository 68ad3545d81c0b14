#pragma once
// Waits for changes of a mount table file. The kernel's table wakes the
// waiter at once (it signals a change as an urgent-data event); any other
// file, such as a test's table, is compared with its last content at the end
// of each wait. A stop wakes a waiting thread at once.
#include <QByteArray>
#include <QString>

#include "folders/base/kmo_volumesystem.h"

class KMO_MountTableWatch : public KMO_MountWatch {
 public:
  explicit KMO_MountTableWatch(const QString& table);
  ~KMO_MountTableWatch() override;
  bool wait(int timeoutMs) override;
  void interrupt() override;

 private:
  QByteArray readAll() const;

  int fd_ = -1;
  int wakeFd_ = -1;
  QByteArray last_;
};
