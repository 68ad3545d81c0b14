#pragma once
// The debug-log line of a menu command that this build does not carry out.
#include <QDebug>

inline void logUnavailableCommand(const char* slot) { qDebug() << "Command not available:" << slot; }
