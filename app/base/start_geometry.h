#pragma once
// Where the main window starts: the normal geometry saved in the last run
// when it still lies on a present screen, else a default size chosen from
// the available screen area.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

struct StartGeometryInput {
  QRect saved;               // "MainWinNormalGeometry"; null when absent or unreadable
  QList<QRect> screens;      // the available geometry of every screen
  int maximizedMarker = 0;   // "MainWindowMaximized"
  int availableWidth = 0;    // W and H of the screen that holds the window
  int availableHeight = 0;
  bool startupLogging = false;
};

struct StartGeometry {
  QRect geometry;       // what the window is set to
  bool good = false;    // the saved rectangle lies on a screen
  bool useSaved = false;  // `geometry` is the saved rectangle (the start geometry member)
  QRect saved;          // the saved rectangle, narrowed when it was maximized
  QStringList log;      // the lines to log, in order
};

StartGeometry chooseStartGeometry(const StartGeometryInput& in);

// The corrections once the geometry is set and the window reports `current`:
// when the saved rectangle was used and the window system placed the window
// elsewhere, the window is moved and resized back to it.
struct StartGeometryFix {
  bool move = false;
  QPoint topLeft;
  bool resize = false;
  QSize size;
  QStringList log;  // "Our geometry after setGeometry():" first
};
StartGeometryFix startGeometryFix(const StartGeometry& chosen, const QRect& current);
