/*
 * Builds the thumbnail adapter and the three parts that work through it, and answers their
 * questions about the window's panels. The answers are read from the window state at each call,
 * and a panel that does not exist yet counts as not shown, undocked or of width 0.
 */
#include "window/kmo_window_filmstrip.h"

#include <QMainWindow>
#include <QStackedWidget>

#include "browse/opening/base/filmstrip_centring.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "browse/opening/base/thumb_request_window.h"
#include "browse/opening/thumb_area_adapter.h"
#include "thumbnails/kmo_filmstrip.h"
#include "window/kmo_window_p.h"

namespace {

// The central stack's page that holds the thumbnail grid.
constexpr int kGridPage = 1;

}  // namespace

// The order matters: the later parts hold references to the adapter, and the centring also to the
// request window. The thumbnail data must already be set.
KMO_WindowFilmstrip::KMO_WindowFilmstrip(KMO_WindowPrivate& state, KMO_SettingsPort& settings)
    : d(state),
      area_(std::make_unique<KMO_ThumbAreaAdapter>(*state.thumbnailData)),
      requests_(std::make_unique<KMO_ThumbRequestWindow>(*this, *area_, *area_, *area_, settings)),
      centring_(std::make_unique<KMO_FilmstripCentring>(*this, *area_, *requests_, settings)),
      memory_(std::make_unique<KMO_FilmstripPositionMemory>(*this, *area_, *area_)) {}

KMO_WindowFilmstrip::~KMO_WindowFilmstrip() = default;

bool KMO_WindowFilmstrip::startupComplete() const {
  return d.initialised > 0;
}

bool KMO_WindowFilmstrip::filmstripShown() const {
  const KMO_Filmstrip* dock = d.gui.filmstripWindow;
  return dock && dock->shownByUser() && dock->isVisible();
}

bool KMO_WindowFilmstrip::gridShown() const {
  return d.gui.centralStack && d.gui.centralStack->currentIndex() == kGridPage;
}

// A floating filmstrip lies along no window edge, so it gets the same answer as a missing one.
Qt::DockWidgetArea KMO_WindowFilmstrip::filmstripDockArea() const {
  KMO_Filmstrip* dock = d.gui.filmstripWindow;
  return dock && !dock->isFloating() ? d.window->widget().dockWidgetArea(dock) : Qt::NoDockWidgetArea;
}

int KMO_WindowFilmstrip::filmstripPanelWidth() const {
  return d.gui.filmstripWindow ? d.gui.filmstripWindow->width() : 0;
}
