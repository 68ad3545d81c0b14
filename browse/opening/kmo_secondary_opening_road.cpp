/*
 * Builds a second opening road from its own caches adapter, display and cache exchange, over the
 * primary road's state, lock and thumbnail list. The parts form a chain: the road object is given
 * the exchange, the exchange the display, and the display the adapter that reaches the view grid.
 */
#include "browse/opening/kmo_secondary_opening_road.h"

#include "browse/opening/base/kmo_cache_exchange.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_secondary_display.h"
#include "browse/opening/base/kmo_secondary_road.h"
#include "browse/opening/image_caches_adapter.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "browse/opening/secondary_display_adapter.h"
#include "browse/opening/thumb_list_adapter.h"
#include "widgets/kmo_application_beep.h"

struct KMO_SecondaryOpeningRoad::Parts {
  explicit Parts(const KMO_SecondaryRoadParts& p)
      : caches(p.rawCache, p.jpegCache),
        adapter(p.primary.state(), p.settings, log, p.grid, p.primaryProcessor, p.primary.display()),
        display(p.primary.state(),
                {p.window, adapter, caches, p.primary.lock(), p.ui, p.prompt, p.settings, log}),
        exchange(p.primary.state(), {caches, display, p.ui, p.primary.lock(), p.settings, log}),
        road(p.primary.state(), {p.window, p.primary.thumbList(), exchange, p.primary.lock(), beep, log}) {}

  // Members are built in this order, so each part must stand below those its constructor is
  // handed: the adapter before the display, the display before the exchange, the exchange before
  // the road.
  KMO_DebugLog log;
  KMO_ApplicationBeep beep;
  KMO_ImageCachesAdapter caches;
  KMO_SecondaryDisplayAdapter adapter;
  KMO_SecondaryDisplay display;
  KMO_CacheExchange exchange;
  KMO_SecondaryRoad road;
};

KMO_SecondaryOpeningRoad::KMO_SecondaryOpeningRoad(const KMO_SecondaryRoadParts& parts)
    : parts_(std::make_unique<Parts>(parts)) {}

// Defined here because unique_ptr needs the complete Parts type to delete it.
KMO_SecondaryOpeningRoad::~KMO_SecondaryOpeningRoad() = default;

KMO_SecondaryRoad& KMO_SecondaryOpeningRoad::requests() { return parts_->road; }
KMO_CacheExchange& KMO_SecondaryOpeningRoad::exchange() {
  return parts_->exchange;
}
KMO_SecondaryDisplayAdapter& KMO_SecondaryOpeningRoad::display() { return parts_->adapter; }
