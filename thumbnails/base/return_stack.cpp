/*
 * Maintains the stack of return steps and derives the return command's state and text from it
 * after a change of mode.
 */
#include "thumbnails/base/return_stack.h"

// Pushing 0 onto 0, 1 gives 1, 0: a repeated step moves to the end.
void kmo_pushReturnStep(QList<int>& stack, int step) {
  stack.removeAll(step);
  stack.append(step);
}

// An empty stack disables the command, but its text is still set.
kmo_return_command_t kmo_returnAfterLeavingFullScreen(const QList<int>& stack, bool gridVisible) {
  return {!stack.isEmpty(),
          gridVisible ? QStringLiteral("Close Fullscreen/Single Image") : QStringLiteral("Return to grid view")};
}

kmo_return_command_t kmo_returnAfterEnteringFullScreen() { return {true, QStringLiteral("Close fullscreen")}; }

kmo_return_command_t kmo_returnAfterEnteringGrid(const QList<int>& stack) {
  return {!stack.isEmpty(),
          stack.isEmpty() ? QStringLiteral("Close Fullscreen/Single Image") : QStringLiteral("Close Fullscreen")};
}

kmo_return_command_t kmo_returnAfterLeavingGrid() { return {true, QStringLiteral("Close Single image")}; }
