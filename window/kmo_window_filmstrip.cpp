#include "window/kmo_window_filmstrip.h"

#include <QStackedWidget>

#include "browse/opening/base/filmstrip_centring.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "browse/opening/base/thumb_request_window.h"
#include "browse/opening/thumb_area_adapter.h"
#include "thumbnails/kmo_filmstrip.h"
#include "window/kmo_window.h"

namespace {

// The central stack's page that holds the thumbnail grid.
constexpr int kGridPage = 1;

}  // namespace

KMO_WindowFilmstrip::KMO_WindowFilmstrip(KMO_Window& window, KMO_SettingsPort& settings)
    : w(window),
      area_(std::make_unique<KMO_ThumbAreaAdapter>(*window.thumbnailData())),
      requests_(std::make_unique<KMO_ThumbRequestWindow>(*this, *area_, *area_, *area_, settings)),
      centring_(std::make_unique<KMO_FilmstripCentring>(*this, *area_, *requests_, settings)),
      memory_(std::make_unique<KMO_FilmstripPositionMemory>(*this, *area_, *area_)) {}

KMO_WindowFilmstrip::~KMO_WindowFilmstrip() = default;

bool KMO_WindowFilmstrip::startupComplete() const {
  return w.initialised() > 0;
}

bool KMO_WindowFilmstrip::filmstripShown() const {
  const KMO_Filmstrip* dock = w.gui().filmstripWindow;
  return dock && dock->shownByUser() && dock->isVisible();
}

bool KMO_WindowFilmstrip::gridShown() const {
  return w.gui().centralStack && w.gui().centralStack->currentIndex() == kGridPage;
}

Qt::DockWidgetArea KMO_WindowFilmstrip::filmstripDockArea() const {
  KMO_Filmstrip* dock = w.gui().filmstripWindow;
  return dock && !dock->isFloating() ? w.dockWidgetArea(dock) : Qt::NoDockWidgetArea;
}

int KMO_WindowFilmstrip::filmstripPanelWidth() const {
  return w.gui().filmstripWindow ? w.gui().filmstripWindow->width() : 0;
}
