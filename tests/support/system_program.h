#pragma once
// Runs a system program of the administrator's tools (mount, umount,
// mkfs.*) for tests that set up real volumes.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace kmo::test {

// Runs `program` from the system folders with `args`; the answer is empty
// on success, else why it failed in its own words.
inline QString runSystemProgram(const QString& program, const QStringList& args) {
  const QString exe = QStandardPaths::findExecutable(program, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
  if (exe.isEmpty()) return program + " is not installed";
  QProcess p;
  p.start(exe, args);
  if (!p.waitForFinished(30000)) return program + " did not finish";
  if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return QString();
  return QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
}

}  // namespace kmo::test
