/*
 * Sends each reload to the opening road's reload part, always after dropping the neighbour, and
 * does so within the same call; the batch slot without arguments goes through the one with them,
 * so both share its road test.
 */
#include "browse/opening/control/reload_commands.h"

#include "browse/opening/base/kmo_reload.h"
#include "browse/opening/kmo_neighbour_preparation.h"
#include "browse/opening/kmo_opening_road.h"

KMO_ReloadCommands::KMO_ReloadCommands(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("reloadCommands"));
}

void KMO_ReloadCommands::reloadCurrentFile() {
  if (!road_) return;
  road_->neighbour().drop();
  road_->reload().reloadCurrentFile();
}

void KMO_ReloadCommands::reloadCurrentFilesBatch() {
  reloadCurrentFilesBatch(kmo_filelist_t(), QString());
}

void KMO_ReloadCommands::reloadCurrentFilesBatch(const kmo_filelist_t& selset, const QString& file) {
  if (!road_) return;
  road_->neighbour().drop();
  road_->reload().reloadCurrentFilesBatch(selset, file);
}
