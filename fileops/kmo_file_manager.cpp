/*
 * Asks the desktop's file manager over the session bus to show an item, and opens the folder with
 * xdg-open when that fails. revealInFileManager sets this order and works through whichever
 * launcher it is given.
 */
#include "fileops/kmo_file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace {

// The bus call blocks its caller, so a silent file manager holds it for up to 5 seconds.
constexpr int kBusTimeoutMs = 5000;

}  // namespace

bool KMO_DesktopFileManager::showItem(const QUrl& item) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call =
      QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                     QStringLiteral("/org/freedesktop/FileManager1"),
                                     QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // ShowItems takes a list of URIs and a startup id. Full encoding turns a space into %20.
  call << QStringList{item.toString(QUrl::FullyEncoded)} << QString();
  // An error or a timeout also yields a message, but of another type.
  return bus.call(call, QDBus::Block, kBusTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool KMO_DesktopFileManager::openFolder(const QString& folder) {
  return QProcess::startDetached(QStringLiteral("xdg-open"), {folder});
}

void revealInFileManager(const QString& path, KMO_FileManagerLauncher& launcher) {
  if (path.isEmpty()) return;
  const QFileInfo info(path);
  if (launcher.showItem(QUrl::fromLocalFile(info.absoluteFilePath()))) return;
  // For the file /a/b.txt this opens /a, for the folder /a/b it opens /a/b.
  launcher.openFolder(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

// Returned by reference, so callers assign through it to change the launcher.
KMO_FileManagerLauncher*& fileManagerLauncher() {
  static KMO_FileManagerLauncher* launcher = nullptr;
  return launcher;
}
