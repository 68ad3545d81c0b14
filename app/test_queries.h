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
//   "kmo-shown N"   which file is shown? Answered at once with "Shown file
//                   N: file=F folder=D target=T", the current file and
//                   folder and the file the single-file commands act on
//                   (the current file, else the grid's active file when
//                   the grid shows without raw reading; each empty when
//                   none).
//   "kmo-xmp N"     which XMP writes were made since the last such
//                   question? Answered at once with "XMP writes N:" and
//                   one word a write, oldest first: "F,P,M,R,L,W" for the
//                   image F, the JPEG P of its pair (empty: none), the
//                   fields' mask M (hexadecimal), the rating R and label
//                   L written and W 1 when the write succeeded.
//   "kmo-undo N"    what is on the undo stack? Answered at once with "Undo
//                   top N: count=C type=T pushes=P pops=U clears=E" (T 0
//                   when empty; P, U and E how many records were pushed
//                   and undone and how often the stack was emptied since
//                   the start), then for each item of the newest
//                   record "item=F", "old=R,L" (the rating and label it
//                   held before the operation) and, for each of its files,
//                   "pair=FROM>TO".
//   "kmo-geom N"    where is the main window? Answered at once with
//                   "Window geometry N: id=I x=X y=Y w=W h=H minw=A
//                   minh=B state=S visible=V", its X window, its frame's
//                   place and size on the screen, its minimum size, its
//                   state (0 normal, 1 minimised, 2 maximised, 4 full
//                   screen, as bits) and whether it is visible.
// Paths in the answers are percent-encoded ('/' kept), so that blanks,
// commas and other characters of a name never split a word.
// Installed only when the environment variable KMO_TEST_QUERIES is set; the
// program never looks at such messages otherwise.
#include <QAbstractNativeEventFilter>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;

class KMO_Culling;
class KMO_UndoStack;
class KMO_Context;

// What the queries read the program's state from.
struct kmo_test_query_sources_t {
  // Whether a display or paging is in progress.
  std::function<bool()> busy;
  // The commands by id.
  const QMap<QString, QAction*>* actions = nullptr;
  // What memory holds.
  std::function<QString()> memory;
  // The shown file and folder.
  const KMO_Context* context = nullptr;
  // The XMP writes, noted from the installation on.
  KMO_Culling* culling = nullptr;
  // The undo stack.
  const KMO_UndoStack* undo = nullptr;
};

class KMO_TestQueries : public QObject, public QAbstractNativeEventFilter {
 public:
  // `parent` is the main window.
  KMO_TestQueries(kmo_test_query_sources_t sources, QObject* parent);
  ~KMO_TestQueries() override;

  // Makes one for the program when the environment asks for it.
  static void installIfAsked(kmo_test_query_sources_t sources, QObject* parent);

  bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

 private:
  void answerIfIdle();
  void answerMenuPlace(int row, const QByteArray& token) const;
  void answerActionState(int row, const QByteArray& token) const;
  void answerShownTexts(const QByteArray& token) const;
  void answerShownFile(const QByteArray& token) const;
  void answerXmpWrites(const QByteArray& token) const;
  void answerUndoTop(const QByteArray& token) const;
  void answerGeometry(const QByteArray& token) const;

  kmo_test_query_sources_t sources_;
  std::vector<QByteArray> pendingIdle_;
};
