#pragma once
// The log of a probe run: a message handler that keeps every line, and
// queries over the kept lines. Safe from any thread.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kmo_probe {

// Install with qInstallMessageHandler.
void keepProbeLog(QtMsgType type, const QMessageLogContext& context, const QString& text);
QStringList probeLogLines();
// How many kept lines contain `text`.
int countProbeLog(const QString& text);
// The first kept line that contains `text`; empty when none does.
QString firstProbeLog(const QString& text);

}  // namespace kmo_probe
