#pragma once
// The questions the tests that drive the real program ask it, as client
// messages of format 8 and type None sent to any of its windows, each
// answered with a line of the log (which, under test control, also goes to
// standard error whatever the debug log's settings):
//   "kmo-idle N"    has it settled? Answered "Idle query answered: N" once
//                   the interface thread is about to wait for events with
//                   none queued and no display or paging in progress (the
//                   image-processing lock free, the paging queue empty), or
//                   with none queued and a modal dialog open, which waits
//                   for its answer.
//   "kmo-at R N"    where to click next for the command of row R of the
//                   action table? Answered at once with "Menu place N: item
//                   X Y" (the command's entry in an open menu), "Menu place
//                   N: submenu X Y" (the entry of an open menu or of the
//                   menu bar that opens the menu holding it) or "Menu place
//                   N: none", X and Y the entry's centre on the screen.
//   "kmo-act R N"   the state of the command of row R of the action table?
//                   Answered at once with "Action state N: enabled=E
//                   checked=C visible=V" (each 0 or 1), or "Action state
//                   N: none" when the window has no such command.
//   "kmo-text N"    what does the window show as text? Answered at once
//                   with "Shown texts N: " and fields joined by " | ":
//                   "title=" the window title, "message=" the message over
//                   the image (empty while none shows), then one field per
//                   bottom-bar item that shows, its name, "=" and the texts
//                   of its visible buttons, labels and lists joined by ",";
//                   a button's text that is wider than the part of the
//                   button the bar shows ends with "(cut)".
//   "kmo-memory N"  what does memory hold? Answered at once with "Memory
//                   N: " and the fields of kmo_memoryReport.
// Installed only when the environment variable KMO_TEST_QUERIES is set; the
// program never looks at such messages otherwise.
#include <QAbstractNativeEventFilter>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;

class KMO_TestQueries : public QObject, public QAbstractNativeEventFilter {
 public:
  // `busy` tells whether a display or paging is in progress; `actions` are
  // the commands by id; `memory` tells what memory holds.
  KMO_TestQueries(std::function<bool()> busy, const QMap<QString, QAction*>& actions,
                  std::function<QString()> memory, QObject* parent);
  ~KMO_TestQueries() override;

  // Makes one for the program when the environment asks for it.
  static void installIfAsked(std::function<bool()> busy, const QMap<QString, QAction*>& actions,
                             std::function<QString()> memory, QObject* parent);

  bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

 private:
  void answerIfIdle();
  void answerMenuPlace(int row, const QByteArray& token) const;
  void answerActionState(int row, const QByteArray& token) const;
  void answerShownTexts(const QByteArray& token) const;

  std::function<bool()> busy_;
  const QMap<QString, QAction*>& actions_;
  std::function<QString()> memory_;
  std::vector<QByteArray> pendingIdle_;
};
