/*
 * Tries the file manager over D-Bus and starts xdg-open when the bus, the service or the reply
 * fails.
 */
#include "fileops/file_manager_reveal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace {

const char kService[] = "org.freedesktop.FileManager1";
const char kObject[] = "/org/freedesktop/FileManager1";

}  // namespace

QStringList fileManagerItems(const QString& path) {
  return {QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)};
}

QString fileManagerFallbackFolder(const QString& path) {
  // A path that does not exist is no folder, so its parent is opened.
  const QFileInfo info(path);
  return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

bool revealInFileManager(const QString& path) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(QLatin1String(kService))) {
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kObject),
                                                       QLatin1String(kService), QStringLiteral("ShowItems"));
    call << fileManagerItems(path) << QString();
    // Blocks the caller for up to five seconds; a timeout or error reply falls through to the
    // opener.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage) return true;
  }
  // The path travels as one argument of the opener, never through a shell.
  return QProcess::startDetached(QStringLiteral("xdg-open"), {fileManagerFallbackFolder(path)});
}
