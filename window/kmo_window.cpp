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
#include "window/run_statistics.h"

namespace {
// The object the construction steps act as if they could not make.
QString& failingCreation() {
  static QString what;
  return what;
}
}  // namespace

KMO_WindowPrivate::KMO_WindowPrivate() = default;
KMO_WindowPrivate::~KMO_WindowPrivate() = default;

kmo_window_state_t KMO_WindowPrivate::changedState() {
  return {prefs, keyact, gui, style, fonts, xmpConfig, extInfo, exifSettings};
}

KMO_Window::KMO_Window(int graphicsMode, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), d(std::make_unique<KMO_WindowPrivate>()) {
  d->window = this;
  d->graphicsMode = graphicsMode;
  d->selectionStates = std::make_unique<KMO_SelectionStates>(*d);
  d->shownFile = std::make_unique<KMO_ShownFile>(*d);
  d->actions = std::make_unique<KMO_WindowActions>(*d);
  d->caches = std::make_unique<KMO_WindowCaches>(*d);
  d->imageControls = std::make_unique<KMO_ImageControls>(*d);
  d->statusTexts = std::make_unique<KMO_StatusTexts>(*d);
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

QMainWindow& KMO_Window::widget() {
  return *this;
}

void KMO_Window::refreshShownFolderList(unsigned flags) {
  emit filecache_refreshCurrentDir(QString(), flags);
}

void KMO_Window::fileContextMenuChosen(const QString& action, const QString& file, const QString& extra) {
  emit fileContextMenuActivated(action, file, extra);
}

void KMO_Window::thumbCacheRefresh_ex(unsigned flags) {
  d->caches->refreshThumbnailCaches(flags);
}

void KMO_Window::disableXMPControls(bool clear) {
  d->imageControls->disableXMPControls(clear);
}

void KMO_Window::enableXMPControls() {
  d->imageControls->enableXMPControls();
}

void KMO_Window::refreshCurrentGridFile() {
  if (d->imageControls->gridOnScreen()) d->shownFile->setXMPFromGrid();
}

void KMO_Window::readRunStats() {
  KMO_Settings store;
  d->runStats =
      run_stats::summary(run_stats::storedList(store.value(QStringLiteral("RunStatHist"))),
                         store.value(QStringLiteral("SuccessfulRunCount"), 0).toInt(), run_stats::today());
}

QObject* KMO_Window::commandTarget(kmo_controller_t id) const {
  if (id == kmo_controller_t::Window) return const_cast<KMO_Window*>(this);
  const auto index = std::size_t(id);
  return index < d->controllers_.size() ? d->controllers_[index] : nullptr;
}

void KMO_Window::addController(kmo_controller_t id, QObject* controller) {
  const auto index = std::size_t(id);
  if (id != kmo_controller_t::Window && index < d->controllers_.size()) d->controllers_[index] = controller;
}

kmo_window_services_t& KMO_Window::windowServices() {
  if (!d->windowServices_)
    d->windowServices_ = std::make_unique<kmo_window_services_t>(d->prefs, d->style, this);
  return *d->windowServices_;
}
