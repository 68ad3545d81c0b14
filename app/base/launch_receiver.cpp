#include "app/base/launch_receiver.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QLocalSocket>
#include <QTimer>

#include "app/base/launch_handover.h"

KMO_LaunchReceiver::KMO_LaunchReceiver(QObject* parent)
    : QObject(parent), answerWaitMs_(launch_handover::kAnswerWaitMs) {
  // The socket lies in the user's private runtime folder, so only the
  // user's own launches reach it. It is bound in place (no access options,
  // which would make it elsewhere and move it over a running program's).
  connect(&server_, &QLocalServer::newConnection, this, &KMO_LaunchReceiver::takeConnection);
}

KMO_LaunchReceiver::~KMO_LaunchReceiver() = default;

bool KMO_LaunchReceiver::listen(const QString& socket) {
  if (socket.isEmpty()) return false;
  if (server_.listen(socket)) return true;
  if (server_.serverError() != QAbstractSocket::AddressInUseError) {
    qDebug() << "Launch socket not opened:" << socket << server_.errorString();
    return false;
  }
  // The name is taken: by a program that answers, or left by one that ended.
  QLocalSocket probe;
  probe.connectToServer(socket);
  if (probe.waitForConnected(1000)) {
    qDebug() << "Launch socket held by another running program:" << socket;
    return false;
  }
  QLocalServer::removeServer(socket);
  if (server_.listen(socket)) return true;
  qDebug() << "Launch socket not opened:" << socket << server_.errorString();
  return false;
}

void KMO_LaunchReceiver::takeConnection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A launch that connects and sends nothing is not waited for.
    QTimer::singleShot(answerWaitMs_, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
  }
}

void KMO_LaunchReceiver::read(QLocalSocket* socket) {
  QStringList paths;
  qint64 sentMs = 0;
  bool bad = false;
  // The bytes stay in the socket until a whole message is there.
  if (!launch_handover::decode(socket->peek(socket->bytesAvailable()), &paths, &sentMs, &bad)) {
    if (bad) socket->abort();
    return;
  }
  socket->readAll();
  // A request near the end of its launch's wait is late too: the answer
  // must reach the launch before it gives up.
  if (QDateTime::currentMSecsSinceEpoch() - sentMs > answerWaitMs_ - answerWaitMs_ / 10) {
    // Its launch has stopped waiting and started a program of its own.
    qDebug() << "Launch hand-over dropped: its launch stopped waiting" << paths;
    socket->abort();
    return;
  }
  if (accepting_ && !accepting_()) {
    qDebug() << "Launch hand-over refused while closing" << paths;
    socket->write(launch_handover::answerBusy());
    socket->flush();
    socket->disconnectFromServer();
    return;
  }
  qDebug() << "Launch hand-over:" << paths;
  socket->write(launch_handover::answerTaken());
  socket->flush();
  socket->disconnectFromServer();
  for (const QString& path : paths)
    if (QDir::isAbsolutePath(path)) emit openRequested(path);
}
