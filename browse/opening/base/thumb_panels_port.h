#pragma once
// The main window around the thumbnail views: its run state, the filmstrip
// dock and the thumbnail grid page.
#include <Qt>

class KMO_ThumbPanelsPort {
 public:
  virtual ~KMO_ThumbPanelsPort() = default;
  // Start-up has finished and the window is not closing.
  virtual bool startupComplete() const = 0;
  // The filmstrip dock exists, the user has it switched on, nothing of the
  // program hides it and it is visible.
  virtual bool filmstripShown() const = 0;
  // The thumbnail grid page is the one shown.
  virtual bool gridShown() const = 0;
  // The filmstrip dock's area in the main window; Qt::NoDockWidgetArea when
  // it floats or is docked elsewhere.
  virtual Qt::DockWidgetArea filmstripDockArea() const = 0;
  virtual int filmstripPanelWidth() const = 0;
};
