#pragma once
// Once a file is displayed, keeps it off the edge of the filmstrip: a strip
// one row high (docked at the top or bottom) or one column wide is scrolled
// so that the current file sits in its centre, by default only when it lies
// at an edge ("FilmstripCenterEdgeItems" 1), on request always (2). Then the
// thumbnails of what is visible are requested and the views' signals, held
// back while the file opened, are let through again.

class KMO_SettingsPort;
class KMO_ThumbControllerPort;
class KMO_ThumbPanelsPort;
class KMO_ThumbRequestWindow;

class KMO_FilmstripCentring {
 public:
  KMO_FilmstripCentring(KMO_ThumbPanelsPort& panels, KMO_ThumbControllerPort& controller,
                        KMO_ThumbRequestWindow& requests, KMO_SettingsPort& settings);

  void setCurrentFileInFilmstrip();

 private:
  // Whether the strip is one line along its length and the active row's
  // cell lies at one of its ends.
  bool oneLine(bool* atEdge, int activeRow) const;

  KMO_ThumbPanelsPort& panels;
  KMO_ThumbControllerPort& controller;
  KMO_ThumbRequestWindow& requests;
  KMO_SettingsPort& settings;
};
