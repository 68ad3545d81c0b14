/*
 * Owns the window's two host objects; constructor, destructor, set and release are defined here
 * because deleting a host through its unique pointer needs the complete type.
 */
#include "thumbnails/control/thumbnail_hosts.h"

#include <utility>

#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_stats_host.h"

KMO_ThumbnailHosts::KMO_ThumbnailHosts() = default;
KMO_ThumbnailHosts::~KMO_ThumbnailHosts() = default;

void KMO_ThumbnailHosts::set(std::unique_ptr<KMO_WindowFilterHost> filter,
                             std::unique_ptr<KMO_WindowStatsHost> stats) {
  filter_ = std::move(filter);
  stats_ = std::move(stats);
}

void KMO_ThumbnailHosts::release() {
  filter_.reset();
  stats_.reset();
}
