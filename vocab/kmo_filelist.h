#pragma once
// The target files of a batch command: the lower-cased paths as a set, for
// membership tests, and the files themselves, written as the thumbnail list
// writes them, in list order. Both empty stands for "no explicit list": the
// command then works on the checked files or on its single file.
//
// Two files whose names differ only in case are two files on a file system
// that tells case apart, so the list keeps both; the lower-cased set holds
// them as one key, and commands resolve their targets by the exact paths of
// `pathList`.
#include <QSet>
#include <QString>
#include <QStringList>

struct kmo_filelist_t {
  QSet<QString> pathSet;
  QStringList pathList;

  // Adds a path unless that exact path is listed already; true when added.
  bool add(const QString& path) {
    if (exact_.contains(path)) return false;
    exact_.insert(path);
    pathSet.insert(path.toLower());
    pathList.append(path);
    return true;
  }
  bool isEmpty() const { return pathList.isEmpty() && pathSet.isEmpty(); }
  int size() const { return pathList.size(); }
  // True when the exact path is listed.
  bool containsExact(const QString& path) const { return exact_.contains(path); }

 private:
  QSet<QString> exact_;
};
