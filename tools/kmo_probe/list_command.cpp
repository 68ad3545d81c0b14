/*
 * Opens a folder in a file name cache that runs on its own thread, collects the lists it delivers,
 * and prints them as text or JSON. listFolder does the work and can be called without the command
 * line; runList adds argument checks and output. Calls go to the cache's thread and block until
 * done, while the deliveries come back as queued events on the calling thread.
 */
#include "tools/kmo_probe/list_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdio>
#include <memory>

#include "browse/filelist/base/file_cache_settings.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "tools/kmo_probe/probe_commands.h"
#include "vocab/kmo_prefs.h"

namespace kmo_probe {
namespace {

struct ListArgs {
  QString folder;
  bool json = false;
  bool refresh = false;
};

bool parseArgs(const Args& args, ListArgs& a) {
  for (const std::string& arg : args) {
    // The test for a leading "--" keeps unknown options from being taken as the folder. A second
    // folder name also ends in failure.
    if (arg == "--json")
      a.json = true;
    else if (arg == "--refresh")
      a.refresh = true;
    else if (a.folder.isEmpty() && arg.rfind("--", 0) != 0)
      a.folder = QString::fromStdString(arg);
    else
      return false;
  }
  return !a.folder.isEmpty();
}

// Runs a call on the cache's thread and waits until it has run; the
// deliveries it queued to this thread are then taken in.
template <typename Call>
void runOnCache(KMO_FileNameCache* cache, Call call) {
  // Blocks until the cache's thread has run the call, so that thread must already be running and
  // must not be the calling one, or this would deadlock. Signals sent during the call are queued
  // by then, and processEvents delivers them before returning.
  QMetaObject::invokeMethod(cache, call, Qt::BlockingQueuedConnection);
  QCoreApplication::processEvents();
}

// Formats flags as text, for example 26 becomes 0x1a.
QString hex(unsigned v) { return QStringLiteral("0x%1").arg(v, 0, 16); }

QJsonObject deliveryJson(const ListDelivery& d) {
  QJsonArray entries;
  for (const DualFileInfo& e : d.list) {
    QJsonObject o{{"main", e.mainFile.fileName()}, {"path", e.mainFile.filePath()}, {"locked", e.mainFile.locked}};
    if (e.hasPair()) o.insert("paired", e.pairedFile.fileName());
    entries.append(o);
  }
  return {{"folder", d.folder}, {"flags", hex(d.flags)}, {"entries", entries}};
}

void printDelivery(const char* what, const ListDelivery& d) {
  printf("%s %s: flags %s, %d entries\n", what, qPrintable(d.folder), qPrintable(hex(d.flags)), int(d.list.size()));
  for (const DualFileInfo& e : d.list) {
    const QString paired = e.hasPair() ? QStringLiteral(" + ") + e.pairedFile.fileName() : QString();
    printf("  %s%s  locked=%d\n", qPrintable(e.mainFile.fileName()), qPrintable(paired), e.mainFile.locked);
  }
}

}  // namespace

ListRun listFolder(const QString& folder, bool refresh) {
  std::unique_ptr<QCoreApplication> ownApp;
  static int argc = 1;
  static char name[] = "kmo_probe";
  static char* argv[] = {name, nullptr};
  // An application is needed for event delivery; one that already exists is used and left alone.
  if (!QCoreApplication::instance()) ownApp = std::make_unique<QCoreApplication>(argc, argv);

  KMO_Prefs prefs;
  auto* cache = new KMO_FileNameCache(buildFileExtData(prefs), 0.0f, fileArrivalDelay(prefs));
  cache->joinFlags = fileJoinFlags(prefs);
  ListRun run;
  QList<ListDelivery> received;
  QObject receiver;
  // Connected before the thread starts, so no delivery is missed. The receiver belongs to the
  // calling thread, so the lambda runs there and the list needs no lock.
  QObject::connect(cache, &KMO_FileNameCache::signalFileListChanged, &receiver,
                   [&received](DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags) {
                     received << ListDelivery{list, folder, flags};
                   });
  QThread* thread = startFileNameCacheThread(cache);

  runOnCache(cache, [cache, folder] { cache->fc_openFolder(folder, 0); });
  // Only the first delivery counts as the opening; with none, run.opened stays as constructed.
  if (!received.isEmpty()) run.opened = received.takeFirst();
  if (refresh) {
    run.refreshed = true;
    // Drops what is left from opening, so that run.refresh holds only what the refresh brought.
    received.clear();
    runOnCache(cache, [cache] { cache->fc_softRefresh(); });
    run.refresh = received;
  }
  // The thread must have finished before its object is deleted; deleting a running QThread aborts
  // the program.
  thread->quit();
  thread->wait();
  delete thread;
  return run;
}

int runList(const Args& args) {
  ListArgs a;
  if (!parseArgs(args, a)) {
    fprintf(stderr, "usage: kmo_probe list DIR [--json] [--refresh]\n");
    return 2;
  }
  if (!QFileInfo(a.folder).isDir()) {
    fprintf(stderr, "kmo_probe list: %s is not a folder\n", qPrintable(a.folder));
    return 1;
  }
  // The path is made absolute first, so the deliveries do not depend on the working directory.
  const ListRun run = listFolder(QDir(a.folder).absolutePath(), a.refresh);
  if (a.json) {
    QJsonObject o = deliveryJson(run.opened);
    // The refresh key appears only when a refresh was asked for; an empty array then means that
    // nothing was delivered.
    if (run.refreshed) {
      QJsonArray refresh;
      for (const ListDelivery& d : run.refresh) refresh.append(deliveryJson(d));
      o.insert("refresh", refresh);
    }
    fputs(QJsonDocument(o).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
  }
  printDelivery("opened", run.opened);
  if (run.refreshed && run.refresh.isEmpty()) printf("refresh: nothing delivered (unchanged)\n");
  for (const ListDelivery& d : run.refresh) printDelivery("refresh", d);
  return 0;
}

}  // namespace kmo_probe
