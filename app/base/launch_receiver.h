#pragma once
// The running program's side of the hand-over (launch_handover.h): listens
// on the socket of its user and display and announces each path a later
// launch sends, in the order sent.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalSocket;

class KMO_LaunchReceiver : public QObject {
  Q_OBJECT

 public:
  explicit KMO_LaunchReceiver(QObject* parent = nullptr);
  ~KMO_LaunchReceiver() override;

  // Listens on `socket`, taking it over from a program that ended without
  // removing it; false when the path is empty or another program answers
  // there.
  bool listen(const QString& socket);
  bool listening() const { return server_.isListening(); }
  // Asked for each message: false makes the answer "busy" (the program is
  // closing); the paths are then not announced.
  void setAccepting(std::function<bool()> accepting) { accepting_ = std::move(accepting); }
  // How long a launch waits for an answer; older messages are dropped.
  void setAnswerWaitMs(int ms) { answerWaitMs_ = ms; }

 signals:
  void openRequested(const QString& path);

 private:
  void takeConnection();
  void read(QLocalSocket* socket);

  QLocalServer server_;
  std::function<bool()> accepting_;
  int answerWaitMs_;
};
