#pragma once
// The window's side of the thumbnail list's filtering and sorting pass and
// of its statistics recounts: handed over once the thumbnail views, the
// panels and the restored filter exist, released before the caches and
// threads end; null outside that time.
#include <memory>

class KMO_WindowFilterHost;
class KMO_WindowStatsHost;

class KMO_ThumbnailHosts {
 public:
  KMO_ThumbnailHosts();
  ~KMO_ThumbnailHosts();
  KMO_ThumbnailHosts(const KMO_ThumbnailHosts&) = delete;
  KMO_ThumbnailHosts& operator=(const KMO_ThumbnailHosts&) = delete;

  void set(std::unique_ptr<KMO_WindowFilterHost> filter, std::unique_ptr<KMO_WindowStatsHost> stats);
  void release();

  KMO_WindowFilterHost* filter() const { return filter_.get(); }
  KMO_WindowStatsHost* stats() const { return stats_.get(); }

 private:
  std::unique_ptr<KMO_WindowFilterHost> filter_;
  std::unique_ptr<KMO_WindowStatsHost> stats_;
};
