#pragma once
// The filmstrip and grid requests of the main window: the thumbnail
// controller behind its ports, the window's panels as the filmstrip code
// sees them, and the three parts built over them: the thumbnail request
// window, the centring of the current file and the memory of the place in
// the list. Made once the controller, the panels and the opening road exist;
// the opening controller and the road's host call straight into it.
#include <memory>

#include "browse/opening/base/thumb_panels_port.h"

class KMO_FilmstripCentring;
class KMO_FilmstripPositionMemory;
class KMO_WindowPrivate;
class KMO_SettingsPort;
class KMO_ThumbAreaAdapter;
class KMO_ThumbRequestWindow;

class KMO_WindowFilmstrip : public KMO_ThumbPanelsPort {
 public:
  KMO_WindowFilmstrip(KMO_WindowPrivate& state, KMO_SettingsPort& settings);
  ~KMO_WindowFilmstrip() override;
  KMO_WindowFilmstrip(const KMO_WindowFilmstrip&) = delete;
  KMO_WindowFilmstrip& operator=(const KMO_WindowFilmstrip&) = delete;

  KMO_ThumbAreaAdapter& area() { return *area_; }
  KMO_ThumbRequestWindow& requests() { return *requests_; }
  KMO_FilmstripCentring& centring() { return *centring_; }
  KMO_FilmstripPositionMemory& memory() { return *memory_; }

  // The window as the filmstrip code sees it.
  bool startupComplete() const override;
  bool filmstripShown() const override;
  bool gridShown() const override;
  Qt::DockWidgetArea filmstripDockArea() const override;
  int filmstripPanelWidth() const override;

 private:
  KMO_WindowPrivate& d;
  std::unique_ptr<KMO_ThumbAreaAdapter> area_;
  std::unique_ptr<KMO_ThumbRequestWindow> requests_;
  std::unique_ptr<KMO_FilmstripCentring> centring_;
  std::unique_ptr<KMO_FilmstripPositionMemory> memory_;
};
