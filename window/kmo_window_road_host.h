#pragma once
// The main window's calls around the opening road that have no owner of
// their own yet: the shown list's browsing mode and the grid switch's calls
// into the controls, the file menu and the filmstrip. Every port of the road
// is answered by its owner, wired where the road is made.
#include <QString>
#include "browse/filelist/base/browsing_mode.h"

class KMO_WindowPrivate;

class KMO_WindowRoadHost {
 public:
  explicit KMO_WindowRoadHost(KMO_WindowPrivate& state) : d(state) {}

  // The browsing mode of the shown list (a folder while no road exists).
  browsingMode_t browsingMode();

  // The grid switch's calls: the grid's raw-read mode, the file menu and
  // the filmstrip refresh.
  bool isGridWithoutRawRead();
  void fileMenuSetupOps(int opts, const QString& path, bool on, int row, unsigned flags);
  void scheduleFilmstripViewTimer(int ms);
  void noFile(int count, bool keepActivation);

  // The grid switch's calls into the rating, label and rotation controls.
  void setXMPFromGrid();
  bool xmpWritable() const;
  void enableXMPControls();
  void disableXMPControls(bool xmpEnabled);
  void enableRotationControls();
  void disableRotationControls();
  void setGridControls();

 private:
  KMO_WindowPrivate& d;
};
