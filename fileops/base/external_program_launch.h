#pragma once
// How a slot's program is started with files: the program, its argument
// list (the slot's extra "|" fields, then the files), the argument budget,
// and the folder refresh around the start.
#include <QString>
#include <QStringList>

class exePathExpander_t;

// The file arguments of one start stop at this many characters, each file
// counting its path's length plus one.
constexpr int kProgramArgumentBudget = 130001;

struct kmo_program_run_t {
  bool missing = false;  // no program set, or its path names nothing
  QString program;
  QStringList arguments;
  int filesPassed = 0;
  bool budgetReached = false;
};

// The start of the program of `slotValue` with `files` (one file or a
// list); the files go in as absolute native paths, each one argument.
kmo_program_run_t planProgramRun(const QString& slotValue, const QStringList& files,
                                 const exePathExpander_t& expander);

struct kmo_run_refresh_t {
  bool postpone = false;  // the periodic folder refresh waits
  bool reread = false;    // the folder is read again after the start
};
// From "RefreshFolderAfterProgramRun", clamped to 0..999999.
kmo_run_refresh_t programRunRefresh(qint32 setting);
// The delay of that re-read for "DirectoryRefreshPeriod".
int programRunRereadDelayMs(float refreshPeriod);
