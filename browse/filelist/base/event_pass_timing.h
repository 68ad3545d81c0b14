#pragma once
// When a long loop on the GUI thread lets the event loop run again.
#include <QEventLoop>
#include <QtGlobal>

// True when more than `intervalMs` passed since `lastRun` (epoch ms, 0
// before the first pass); `lastRun` then becomes `now`. Otherwise false,
// with `lastRun` unchanged.
bool eventPassDue(qint64& lastRun, qint64 intervalMs, qint64 now);

// Runs the event loop once when more than `intervalMs` passed since
// `lastRun`, for long loops on the GUI thread.
void processEventsIfTimePassed(qint64& lastRun, qint64 intervalMs, QEventLoop::ProcessEventsFlags flags);
