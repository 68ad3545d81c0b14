// The window's state and topic objects, and what the features ask of the
// window that needs nothing of the main window's own parts.
#include "window/kmo_window.h"

#include <QDebug>
#include <QTimeLine>

#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/kmo_file_icons.h"
#include "processing/raw_processor.h"
#include "thumbnails/thumbnail_data.h"
#include "views/zoom_commands.h"
#include "vocab/kmo_settings.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"
#include "window/kmo_window_services.h"

namespace {
// The object the construction steps act as if they could not make.
QString& failingCreation() {
  static QString what;
  return what;
}
}  // namespace

KMO_WindowPrivate::KMO_WindowPrivate() = default;
KMO_WindowPrivate::~KMO_WindowPrivate() = default;

KMO_Window::KMO_Window(int graphicsMode, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), d(std::make_unique<KMO_WindowPrivate>()) {
  d->graphicsMode = graphicsMode;
  d->selectionStates = std::make_unique<KMO_SelectionStates>(*this, *d);
  d->shownFile = std::make_unique<KMO_ShownFile>(*this, *d);
  d->actions = std::make_unique<KMO_WindowActions>(*this, *d);
  d->caches = std::make_unique<KMO_WindowCaches>(*this, *d);
  d->imageControls = std::make_unique<KMO_ImageControls>(*this, *d);
  d->statusTexts = std::make_unique<KMO_StatusTexts>(*this, *d);
}

KMO_Window::~KMO_Window() = default;

void KMO_Window::failCreationForTest(const QString& what) {
  failingCreation() = what;
}

bool KMO_Window::made(const void* object, const char* what) const {
  if (object && failingCreation() != QLatin1String(what)) return true;
  qCritical() << "Start-up failed: could not create the" << what;
  return false;
}
