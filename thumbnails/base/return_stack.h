#pragma once
// The steps the return command undoes, last first, and what that command
// offers after each change of mode.
#include <QList>
#include <QString>

enum kmo_return_step_t : int {
  KMO_ReturnFullScreen = 0,   // the window went full screen
  KMO_ReturnSingleImage = 1,  // a single image was opened from the grid
};

// Appends `step` after removing every earlier occurrence of it.
void kmo_pushReturnStep(QList<int>& stack, int step);

// The return command after a change: enabled or not, and its text.
struct kmo_return_command_t {
  bool enabled = false;
  QString text;
};
// Full screen left; `gridVisible` tells what the command returns to next.
kmo_return_command_t kmo_returnAfterLeavingFullScreen(const QList<int>& stack, bool gridVisible);
kmo_return_command_t kmo_returnAfterEnteringFullScreen();
kmo_return_command_t kmo_returnAfterEnteringGrid(const QList<int>& stack);
kmo_return_command_t kmo_returnAfterLeavingGrid();
