#pragma once
// The writing of newly built grading maps to their files on the global
// thread pool. Nothing waits for a write while the program runs; the close
// and the owner's end wait for the writes still going, so no file is left
// half written.
#include <QFutureSynchronizer>
#include <QList>

#include "render/base/profiles_item.h"

class KMO_GradingMapSaves {
 public:
  ~KMO_GradingMapSaves();
  // Writes the built maps of `items` and frees all their maps (saveProfiles).
  void start(const QList<profiles_item_t>& items);
  void waitForDone();

 private:
  QFutureSynchronizer<void> saves_;
};
