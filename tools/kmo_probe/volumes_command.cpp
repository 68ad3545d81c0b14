/*
 * Prints a table of the mounted volumes and, with --watch, keeps following the drive list
 * monitor's signals. The header row and the first listing come from listVolumes, queried directly;
 * the watch then starts its own monitor and prints only differences from that monitor's first
 * table. Both parts write their rows through printVolume, which flushes so that a reader on a pipe
 * sees each row at once.
 */
#include "tools/kmo_probe/volumes_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "folders/base/kmo_driveinfo.h"
#include "tools/kmo_probe/probe_commands.h"

namespace kmo_probe {
namespace {

void printVolume(const char* mark, const KMO_VolumeInfo& v) {
  printf("%s%s\n", mark, qPrintable(volumeLine(v)));
  fflush(stdout);
}

// Ctrl-C and termination end the watch through the event loop.
int quitPipe[2] = {-1, -1};
void onSignal(int) {
  const char c = 0;
  if (::write(quitPipe[1], &c, 1) < 0) return;
}

// Prints the arrivals ("+") and removals ("-") the drive list monitor
// reports until the program is stopped.
int watch() {
  KMO_DriveInfo monitor(0, false);
  monitor.monitoring = true;
  monitor.start();
  QHash<QString, KMO_VolumeInfo> shown = monitor.driveTable();
  // Compares the table last printed with the present one by path, removals first. A volume whose
  // path stays but whose data changed gets a new "+" line with no "-" before it. Because shown
  // moves on to now at the end, a second signal for the same change prints nothing.
  const auto report = [&] {
    const QHash<QString, KMO_VolumeInfo> now = monitor.driveTable();
    for (const KMO_VolumeInfo& v : shown)
      if (!now.contains(v.path)) printVolume("- ", v);
    for (const KMO_VolumeInfo& v : now)
      if (!shown.contains(v.path) || !(shown.value(v.path) == v)) printVolume("+ ", v);
    shown = now;
  };
  QObject::connect(&monitor, &KMO_DriveInfo::driveListChanged, report);
  QObject::connect(&monitor, &KMO_DriveInfo::driveInfoChanged, report);
  // The pipe must exist before the handlers are installed, since onSignal writes to it. A handler
  // may call write but not QCoreApplication::quit, so the byte wakes the notifier, which quits
  // from inside the loop.
  if (::pipe(quitPipe) != 0) return 1;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  QSocketNotifier quit(quitPipe[0], QSocketNotifier::Read);
  QObject::connect(&quit, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
  printf("watching; stop with Ctrl-C\n");
  fflush(stdout);
  QCoreApplication::exec();
  monitor.stop();
  return 0;
}

}  // namespace

QList<KMO_VolumeInfo> listVolumes() {
  const QString root = QDir(rootFS_mac()).absolutePath();
  QList<KMO_VolumeInfo> list;
  for (const QString& path : getVolumes_mac()) {
    KMO_VolumeInfo v = fillVolInfo(path, root);
    getVolInfo_mac(v);
    list << v;
  }
  return list;
}

QString volumeLine(const KMO_VolumeInfo& v) {
  return QStringLiteral("%1\t%2\t%3\t%4").arg(v.path, v.label).arg(int(v.driveType)).arg(v.valid ? "true" : "false");
}

int runVolumes(const Args& args) {
  const bool watching = args.size() == 1 && args.front() == "--watch";
  if (!args.empty() && !watching) {
    fprintf(stderr, "usage: kmo_probe volumes [--watch]\n");
    return 2;
  }
  std::unique_ptr<QCoreApplication> app;
  // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, hence the
  // statics.
  static int argc = 1;
  static char name[] = "kmo_probe";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
  printf("path\tname\ttype\tvalid\n");
  for (const KMO_VolumeInfo& v : listVolumes()) printVolume("", v);
  return watching ? watch() : 0;
}

}  // namespace kmo_probe
