/*
 * Shows a path by following a plan: first a file manager call on the session bus, then a fallback
 * program. reveal holds this order for whichever launcher is in use, while the two virtual calls
 * do the actual work. instance picks the installed launcher, or the system one when none is
 * installed.
 */
#include "fileops/kmo_launcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>

#include "fileops/base/reveal_plan.h"

namespace {

// The file manager's well-known name on the session bus.
const char kFileManagerService[] = "org.freedesktop.FileManager1";
const char kFileManagerPath[] = "/org/freedesktop/FileManager1";
// How long a reveal may wait for the file manager's answer.
constexpr int kBusTimeoutMs = 3000;

class KMO_SystemLauncher : public KMO_Launcher {
 public:
  bool startDetached(const QString& program, const QStringList& arguments) override {
    return QProcess::startDetached(program, arguments);
  }

  bool callFileManager(const QString& method, const QStringList& uris) override {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kFileManagerService),
                                                       QString::fromLatin1(kFileManagerPath),
                                                       QString::fromLatin1(kFileManagerService), method);
    // The interface's show methods share this argument pair, a URI list and a startup id, so one
    // call fits them.
    call << uris << QString();
    // Blocks for up to 3 seconds; a timeout or an error arrives as another message type and counts
    // as no answer.
    const QDBusMessage reply = bus.call(call, QDBus::Block, kBusTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
  }
};

// Borrowed, not owned: whoever installs a launcher keeps it alive until it is replaced.
KMO_Launcher* installed = nullptr;

}  // namespace

bool KMO_Launcher::reveal(const QString& path) {
  if (path.isEmpty()) return true;
  // isDir is false for a missing path, which is therefore planned like a file.
  const kmo_reveal_plan_t plan = revealPlan(path, QFileInfo(path).isDir());
  // A plan without a bus method goes straight to the fallback program.
  if (!plan.busMethod.isEmpty() && callFileManager(plan.busMethod, QStringList{plan.uri})) return true;
  return startDetached(plan.fallbackProgram, plan.fallbackArguments);
}

KMO_Launcher& KMO_Launcher::instance() {
  static KMO_SystemLauncher system;
  return installed ? *installed : system;
}

KMO_Launcher* KMO_Launcher::setInstance(KMO_Launcher* launcher) {
  KMO_Launcher* previous = installed;
  installed = launcher;
  return previous;
}
