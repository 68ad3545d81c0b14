#pragma once
// What the paging operations ask of the window: the displayed list's rows
// and its active row, the file paging starts from, and the position display
// of the bottom bar and the paging actions; and of the road around them:
// the queued replay of a paging operation.
#include <QString>

#include "vocab/paging_ops.h"

class KMO_PagingViewPort {
 public:
  virtual ~KMO_PagingViewPort() = default;
  virtual int rowCount() = 0;
  // The active thumbnail's row; -1 when there is none.
  virtual int activeRow() = 0;
  // The file paging starts from, as the log names it: the current file, or
  // with none in the grid without raw reading the active thumbnail's path.
  virtual QString pagingFile() = 0;
  // The bottom bar's position button.
  virtual void setPositionText(const QString& text) = 0;
  virtual void setPositionEnabled(bool on) = 0;
  // A named action; only existing actions whose state differs change.
  virtual void setActionEnabled(const QString& name, bool on) = 0;
  // The bottom bar's "Previous file" and "Next file" buttons.
  virtual void setPrevNextButtons(bool previous, bool next) = 0;
  // The file shown now; empty while none is.
  virtual QString currentFile() = 0;
  // Whether the large-jump actions are in use ("EnableLargeJumps").
  virtual bool largeJumps() = 0;
};

// The replay of a queued paging operation crosses the event loop: the
// road posts it and runs it once the caller has completely unwound, in the
// order posted.
class KMO_PagingReplayPort {
 public:
  virtual ~KMO_PagingReplayPort() = default;
  virtual void invokeQueued(PagingOps op) = 0;
};
