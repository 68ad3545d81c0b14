#pragma once
// The opening road of the secondary windows in one object: the request and
// dispatch, the receivers of the caches' secondary answers and the display
// in a window with the view grid's own raw processor. It shares the primary
// road's processing lock, state and thumbnail model, and reaches the decode
// caches through an adapter of its own. GUI thread only.
#include <memory>

class KMO_CacheExchange;
class KMO_CorvidMultiCache;
class KMO_JpegCache;
class KMO_OpeningRoad;
class KMO_PromptPort;
class KMO_RawProcessor;
class KMO_RoadInterfacePort;
class KMO_SecondaryDisplayAdapter;
class KMO_SecondaryRoad;
class KMO_SecondaryWindowPort;
class KMO_SettingsPort;
class KMO_ViewGrid;

// The real objects and the window's ports the road drives; they outlive it.
struct KMO_SecondaryRoadParts {
  KMO_OpeningRoad& primary;
  KMO_CorvidMultiCache& rawCache;
  KMO_JpegCache& jpegCache;
  KMO_ViewGrid& grid;
  KMO_RawProcessor& primaryProcessor;
  KMO_SettingsPort& settings;
  KMO_PromptPort& prompt;
  KMO_RoadInterfacePort& ui;
  KMO_SecondaryWindowPort& window;
};

class KMO_SecondaryOpeningRoad {
 public:
  explicit KMO_SecondaryOpeningRoad(const KMO_SecondaryRoadParts& parts);
  ~KMO_SecondaryOpeningRoad();
  KMO_SecondaryOpeningRoad(const KMO_SecondaryOpeningRoad&) = delete;
  KMO_SecondaryOpeningRoad& operator=(const KMO_SecondaryOpeningRoad&) = delete;

  // Request, dispatch and the busy answer.
  KMO_SecondaryRoad& requests();
  // The requests of the caches and the receivers of their secondary
  // answers, which end in the display.
  KMO_CacheExchange& exchange();
  KMO_SecondaryDisplayAdapter& display();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
