/*
 * Turns a slot value and a file list into a start plan without starting anything, and derives the
 * folder refresh around the start from two settings.
 */
#include "fileops/base/external_program_launch.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "fileops/base/exe_path_expander.h"

kmo_program_run_t planProgramRun(const QString& slotValue, const QStringList& files,
                                 const exePathExpander_t& expander) {
  kmo_program_run_t run;
  QStringList fields = slotValue.split(QLatin1Char('|'));
  QString path = fields.takeFirst();
  if (path.size() >= 2) path = expander.expand(path);
  if (path.size() < 2 || !QFileInfo::exists(path)) {
    run.missing = true;
    return run;
  }
  // The program is started directly: the fields and the files reach it as
  // arguments of their own, never through a shell.
  run.program = path;
  run.arguments = fields;
  int total = 0;
  for (const QString& file : files) {
    const QString native = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    run.arguments.append(native);
    ++run.filesPassed;
    total += native.size() + 1;
    // The file that crosses the budget is still passed, so the total can exceed it; later files
    // are dropped and filesPassed tells the caller how many went in.
    if (total >= kProgramArgumentBudget) {
      run.budgetReached = true;
      break;
    }
  }
  return run;
}

kmo_run_refresh_t programRunRefresh(qint32 setting) {
  // Bit 1 is inverted: 0 gives postpone without reread, 3 gives reread without postpone.
  const qint32 bits = std::clamp<qint32>(setting, 0, 999999);
  return {(bits & 1) == 0, (bits & 2) != 0};
}

int programRunRereadDelayMs(float refreshPeriod) { return static_cast<int>(refreshPeriod * 3100.0f); }
