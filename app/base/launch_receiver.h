#pragma once
// The running program's side of the hand-over (launch_handover.h): listens
// on the socket of its user and display and announces each path a later
// launch sends, in the order sent.
//
// The socket is served by a thread of its own, so that a launch is answered
// at once also while the program is still starting or busy with a long
// task: its paths wait in the interface thread's queue and are announced
// there when it comes to them. Only a program that answers nothing at all
// (stopped, or ended without removing its socket) makes a launch start a
// program of its own; one that is closing answers "busy".
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

#include "app/base/launch_handover.h"

class KMO_LaunchReceiver : public QObject {
  Q_OBJECT

 public:
  explicit KMO_LaunchReceiver(QObject* parent = nullptr);
  ~KMO_LaunchReceiver() override;

  // Asks for `socket` (launch_handover::claimSocket) and serves it; false
  // when the path is empty or another program answers there.
  bool listen(const QString& socket);
  // Serves a socket this launch has claimed already; false when it holds
  // none. The receiver closes it and removes its file when it ends.
  bool serve(const launch_handover::claimed_socket_t& socket);
  bool listening() const { return socket_.fd >= 0; }
  // While false the answer is "busy" (the program is closing) and the paths
  // are not announced. May be set from the interface thread at any time.
  void setAccepting(bool accepting) { accepting_ = accepting; }
  // How long a launch waits for an answer; older messages are dropped. Set
  // before serving.
  void setAnswerWaitMs(int ms) { answerWaitMs_ = ms; }

 signals:
  void openRequested(const QString& path);

 private:
  // The serving thread's loop, until `stop_` is written.
  void run();
  // Answers one whole message on `fd`; the paths go to the interface
  // thread.
  void answer(int fd, const QStringList& paths, qint64 sentMs);
  void announce(const QStringList& paths);

  launch_handover::claimed_socket_t socket_;
  std::atomic<bool> accepting_{true};
  int answerWaitMs_;
  // Written to end the serving thread.
  int stop_[2] = {-1, -1};
  std::thread thread_;
};
