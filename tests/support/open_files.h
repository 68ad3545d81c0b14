#pragma once
// The files this process has open, counted from its descriptor table: a
// read that leaves one behind shows as a count one higher afterwards.
#include <QDir>

namespace kmo::test {

inline int openFileCount() {
  return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

}  // namespace kmo::test
