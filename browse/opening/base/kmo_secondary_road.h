#pragma once
// Opening a file directly into secondary window 0, 1 or 2: the request
// (a drop on the window or the file context menu) takes the image-processing
// lock, finds the file in the current list and hands it on; the dispatch
// asks the decode caches as the primary road does, marked as a secondary
// request and carrying the window number in place of the paging direction.
// The lock is released as soon as a decode request is sent, so the primary
// window stays free to page while the secondary file decodes. Nothing of
// the primary window changes: current file, activation, panels, status bar
// and paging queue stay as they are, and nothing is prefetched.
#include <QString>

#include "browse/opening/base/kmo_beep_port.h"
#include "browse/opening/base/kmo_cache_exchange.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_opening_model_port.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_secondary_window_port.h"

class KMO_SecondaryRoad {
 public:
  // The request flag of every secondary request: the caches answer it with
  // their secondary signals.
  static constexpr unsigned kSecondaryRequest = 0x8000000;

  struct Ports {
    KMO_SecondaryWindowPort& window;
    KMO_OpeningModelPort& model;
    // The secondary road's requests of the caches and their answers.
    KMO_CacheExchange& exchange;
    KMO_ProcessingLock& lock;
    KMO_BeepPort& beep;
    KMO_LogPort& log;
  };

  KMO_SecondaryRoad(const KMO_OpeningState& state, const Ports& ports);

  void openDroppedFile2(const QString& path, int window);
  void openFetchedFileSubWindow(const QString& file, const QString& pairedFile, int window, unsigned flags);
  // The raw cache had no idle decoder: a secondary request is not retried.
  void retryCorvid2(const QString& file, const QString& pairedFile, int window);

 private:
  bool windowShown(int window);

  const KMO_OpeningState& state_;
  Ports ports_;
};
