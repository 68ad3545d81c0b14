// The side-by-side windows' openings: the secondary road made over the main
// view's road, the window's secondary image windows as that road sees them,
// and the caches' answers handed to it.
#include "browse/opening/control/secondary_openings.h"

#include <QVariant>

#include "browse/opening/base/kmo_cache_exchange.h"
#include "browse/opening/base/kmo_secondary_road.h"
#include "browse/opening/base/kmo_secondary_window_port.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/kmo_secondary_opening_road.h"
#include "browse/opening/secondary_display_adapter.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "panels/kmo_dnd_label.h"
#include "services/kmo_image_service.h"
#include "services/kmo_windows_service.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_services.h"
#include "window/window_caches.h"

namespace {

constexpr Qt::ConnectionType queued = Qt::QueuedConnection;

// The window's secondary image windows as the secondary road sees them.
class WindowSecondaryPort : public KMO_SecondaryWindowPort {
 public:
  WindowSecondaryPort(kmo_gui_t& gui, kmo_windows_service& windows) : gui_(gui), windows_(windows) {}
  // The road whose listed files go on to their windows.
  void handOnTo(KMO_SecondaryRoad& road) { road_ = &road; }

  int secondaryWindowCount() override { return int(gui_.viewGrid->shownCount); }
  // The file of a window is read from the _fullpath property of its title's label. A window
  // without a title or label gives an empty name, as does a label on which the property was never
  // set.
  QString windowFile(int window) override {
    const KMO_ViewTitle* title = gui_.viewGrid->title(window);
    return title && title->fileNameLabel ? title->fileNameLabel->property("_fullpath").toString() : QString();
  }
  void copyToWindow(int window) override { windows_.copyToWindow(window, false); }
  // Queued, as a queued connection would take it: the caller's delivery
  // ends first, and a hand-on still pending when the road goes is dropped.
  void internalFetchedFile2(const QString& file, const QString& pairedFile, int window,
                            unsigned flags) override {
    // The names are captured by value because the call runs later, from the event loop, when the
    // caller's strings may be gone.
    QMetaObject::invokeMethod(
        &context_,
        [this, file, pairedFile, window, flags] {
          // Tested when the call runs, since the port exists before handOnTo has given it a road.
          if (road_) road_->openFetchedFileSubWindow(file, pairedFile, window, flags);
        },
        queued);
  }

 private:
  kmo_gui_t& gui_;
  kmo_windows_service& windows_;
  KMO_SecondaryRoad* road_ = nullptr;
  // The receiver of the queued hand-ons. It is a member of the port, so destroying the port
  // removes those still waiting, and the captured this pointer cannot be used after that.
  QObject context_;
};

}  // namespace

// Keeps the port and the road built on it together, so that they are made and released as one. The
// constructor dereferences the caches, the view grid and the raw processor, which therefore have
// to exist before it is called.
struct KMO_SecondaryOpenings::Road {
  Road(const kmo_opening_parts_t& parts, KMO_SecondaryOpenings& openings, KMO_OpenedFileInterface& openedFile,
       kmo_windows_service& windows, KMO_OpeningRoad& primary)
      : port(parts.gui, windows),
        road({primary, *parts.caches.rawCache(), *parts.caches.jpegCache(), *parts.gui.viewGrid,
              *parts.rawProcessor, parts.late.windowServices().settings, parts.late.windowServices().prompts,
              openedFile, port}) {
    // The display's menu callback is turned into a signal of the owner. The reference to the owner
    // stays good because the owner holds this object.
    road.display().multiwindowMenus = [&openings] { emit openings.multiwindowMenusFollow(); };
    // Port and road need each other: the road takes the port when it is built, so the port can
    // learn of the road's requests only afterwards.
    port.handOnTo(road.requests());
  }
  // Declared before the road on purpose: members are built in this order and destroyed in reverse,
  // so the port is there for the road's whole life.
  WindowSecondaryPort port;
  KMO_SecondaryOpeningRoad road;
};

KMO_SecondaryOpenings::KMO_SecondaryOpenings(const kmo_opening_parts_t& parts,
                                             const kmo_image_service& images,
                                             KMO_OpenedFileInterface& openedFile, QObject* parent)
    : QObject(parent), parts_(parts), images_(images), openedFile_(openedFile) {}

// Defined here, where Road is a complete type, as the owning pointer needs that to delete it.
KMO_SecondaryOpenings::~KMO_SecondaryOpenings() = default;

// Makes the road at the first call that finds everything it needs, and gives the same one back
// until release. The needs are tested at each call, so the answer can be null even after a road
// was made, for instance once the main road is gone; callers must ask again each time and not keep
// the pointer.
KMO_SecondaryOpeningRoad* KMO_SecondaryOpenings::road() {
  KMO_OpeningRoad* primary = images_.road();
  if (!primary || !windows_ || !parts_.gui.viewGrid || !parts_.gui.viewGrid->rawProcessor ||
      !parts_.rawProcessor)
    return nullptr;
  if (!road_) road_ = std::make_unique<Road>(parts_, *this, openedFile_, *windows_, *primary);
  return &road_->road;
}

void KMO_SecondaryOpenings::release() {
  // Also drops the hand-ons still queued in the port. A later call of road() may make a new road.
  road_.reset();
}

void KMO_SecondaryOpenings::connectRawCache(KMO_CorvidMultiCache& cache) {
  using S = KMO_SecondaryOpenings;
  // The connections are queued, so the slots run from this object's event loop after the cache's
  // signal has returned. The road may have come or gone in between, which is why each slot asks
  // for it on arrival.
  connect(&cache, &KMO_CorvidMultiCache::processedFile2, this, &S::openFile2CorvidOnly, queued);
  connect(&cache, &KMO_CorvidMultiCache::processedFile2JpegExists, this, &S::openFile2JpegExists, queued);
  connect(&cache, &KMO_CorvidMultiCache::corvidBusy2, this, &S::retryCorvid2, queued);
}

void KMO_SecondaryOpenings::connectJpegCache(KMO_JpegCache& cache) {
  connect(&cache, &KMO_JpegCache::processedJpegFile2, this, &KMO_SecondaryOpenings::openFile2CorvidAndJpeg,
          queued);
}

void KMO_SecondaryOpenings::openDroppedFile2(const QString& path, int window) {
  if (KMO_SecondaryOpeningRoad* secondary = road()) secondary->requests().openDroppedFile2(path, window);
}

void KMO_SecondaryOpenings::cancelCorvidAndJpeg(QString file, CorvidData_wrapper* decoder) {
  // Goes to the main road's exchange and not the secondary one, because it is called just when no
  // secondary road can be had.
  if (KMO_OpeningRoad* primary = images_.road()) primary->exchange().cancelCorvidAndJpeg(file, decoder);
}

void KMO_SecondaryOpenings::openFile2CorvidOnly(QString file, CorvidData_wrapper* decoder, int window,
                                                uint flags) {
  // A decoder that arrives must be either handed on or cancelled. If the side-by-side view has
  // lost a part it needs while the cache's answer was queued, road() gives null and the decoder
  // goes to the cancel branch.
  if (KMO_SecondaryOpeningRoad* secondary = road())
    secondary->exchange().openFileCorvidOnly(file, decoder, window, flags);
  else
    cancelCorvidAndJpeg(file, decoder);
}

void KMO_SecondaryOpenings::openFile2CorvidAndJpeg(QString file, CorvidData_wrapper* decoder, JpegItem* item,
                                                   int window, uint flags) {
  if (KMO_SecondaryOpeningRoad* secondary = road())
    secondary->exchange().openFileCorvidAndJpeg(file, decoder, item, window, flags);
  else
    cancelCorvidAndJpeg(file, decoder);
}

void KMO_SecondaryOpenings::openFile2JpegExists(QString file, QString jpeg, CorvidData_wrapper* decoder,
                                                int window, uint flags) {
  // Here the JPEG comes as a path and not as a decoded item, so the road receives both names along
  // with the decoder.
  if (KMO_SecondaryOpeningRoad* secondary = road())
    secondary->exchange().openFileJpegExists(file, jpeg, decoder, window, flags);
  else
    cancelCorvidAndJpeg(file, decoder);
}

void KMO_SecondaryOpenings::retryCorvid2(QString file, QString jpeg, int window) {
  // A retry carries names and no decoder, so without a road there is nothing to cancel and the
  // request simply ends.
  if (KMO_SecondaryOpeningRoad* secondary = road()) secondary->requests().retryCorvid2(file, jpeg, window);
}
