#pragma once
// What a crash leaves behind: on a fatal signal the process writes the
// signal and the stack of the thread that took it to its standard error and
// to the end of the debug log file, then ends by the same signal as it
// would have without the report (so a core dump and the exit status stay
// as they were). The frames are printed as module and offset; the symbols
// are resolved afterwards against the same build (addr2line -C -f -e
// MODULE OFFSET...).
#include <QString>

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT.
// Under an address or thread sanitizer, whose own reports name the fault
// and its stack, only the signals they leave alone get the handler.
void installCrashReport();

// The debug log file the report is appended to as well; empty: none.
void setCrashReportLogFile(const QString& path);

// The first line of a report, followed by the signal number.
inline constexpr const char* kCrashReportMark = "Kelmora crashed: signal ";
