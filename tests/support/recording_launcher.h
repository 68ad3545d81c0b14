#pragma once
// Records the programs a test would have started and what it would have
// asked of the file manager, once put in place of the system's launcher
// (KMO_Launcher::setInstance); the file manager always answers.
#include <QList>
#include <QStringList>

#include "fileops/kmo_launcher.h"

namespace kmo::test {

class RecordingLauncher : public KMO_Launcher {
 public:
  // Each start: the program, then its arguments.
  QList<QStringList> starts;
  bool startDetached(const QString& program, const QStringList& arguments) override {
    starts << (QStringList{program} + arguments);
    return true;
  }
  // Each call: the method, then the URIs.
  QList<QStringList> fileManagerCalls;
  bool callFileManager(const QString& method, const QStringList& uris) override {
    fileManagerCalls << (QStringList{method} + uris);
    return true;
  }
};

}  // namespace kmo::test
