#include "browse/opening/kmo_secondary_opening_road.h"

#include "browse/opening/base/kmo_cache_results.h"
#include "browse/opening/base/kmo_secondary_display.h"
#include "browse/opening/base/kmo_secondary_road.h"
#include "browse/opening/image_caches_adapter.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "browse/opening/secondary_display_adapter.h"
#include "browse/opening/thumb_list_adapter.h"
#include "browse/opening/base/kmo_log_port.h"
#include "widgets/kmo_application_beep.h"

struct KMO_SecondaryOpeningRoad::Parts {
  explicit Parts(const KMO_SecondaryRoadParts& p)
      : caches(p.rawCache, p.jpegCache),
        adapter(p.primary.state(), p.settings, log, p.grid, p.primaryProcessor, p.primary.display()),
        display(p.primary.state(),
                {p.window, adapter, caches, p.primary.lock(), p.ui, p.prompt, p.settings, log}),
        results(p.primary.state(), p.settings, caches, display, p.primary.lock(), log),
        road(p.primary.state(), {p.window, p.primary.thumbList(), caches, results, p.ui, p.primary.lock(), beep,
                                 p.settings, log}) {}

  KMO_DebugLog log;
  KMO_ApplicationBeep beep;
  KMO_ImageCachesAdapter caches;
  KMO_SecondaryDisplayAdapter adapter;
  KMO_SecondaryDisplay display;
  KMO_CacheResults results;
  KMO_SecondaryRoad road;
};

KMO_SecondaryOpeningRoad::KMO_SecondaryOpeningRoad(const KMO_SecondaryRoadParts& parts)
    : parts_(std::make_unique<Parts>(parts)) {}

KMO_SecondaryOpeningRoad::~KMO_SecondaryOpeningRoad() = default;

KMO_SecondaryRoad& KMO_SecondaryOpeningRoad::requests() { return parts_->road; }
KMO_CacheResults& KMO_SecondaryOpeningRoad::results() { return parts_->results; }
KMO_SecondaryDisplayAdapter& KMO_SecondaryOpeningRoad::display() { return parts_->adapter; }
