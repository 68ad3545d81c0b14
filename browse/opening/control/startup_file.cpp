// The start-up file decoded and processed ahead by the opening road.
#include "browse/opening/control/startup_file.h"

#include "browse/opening/base/kmo_opening_dispatch.h"
#include "browse/opening/kmo_neighbour_preparation.h"
#include "browse/opening/kmo_opening_road.h"
#include "services/kmo_image_service.h"

KMO_StartupFile::KMO_StartupFile(const kmo_image_service& images, QObject* parent)
    : QObject(parent), images_(images) {}

// The road is asked for anew on each call, not kept from construction. A request that comes while
// there is none is dropped without a message and is not repeated once a road exists.
void KMO_StartupFile::decodeStartupFile(const QString& path) {
  if (KMO_OpeningRoad* road = images_.road()) road->dispatch().decodeStartupFile(path);
}

void KMO_StartupFile::prepareStartupFile(const QString& path) {
  if (KMO_OpeningRoad* road = images_.road()) road->neighbour().prepareStartupFile(path);
}
