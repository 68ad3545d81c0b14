#pragma once
// The road of the display for the probe: a file opened through the cache of
// its kind (a raw file through a real raw image cache, a JPEG, PNG, TIFF or
// HEIF file through a real non-RAW cache) and processFile with the CPU
// rendering.
#include <QString>
#include <functional>

class KMO_RawProcessor;

namespace kmo_probe {

struct DisplayRoadRun {
  QString answer = QStringLiteral("timeout");  // the cache's answer
  int result = -1;                             // processFile's result
  int unlocks = 0;                             // cache-slot releases made by processFile
  bool pairUnreadable = false;
};

// Runs processFile on `file` (with the external image `pair` beside a raw
// file, and raw sub-image `show`) and calls `use` with the processor's
// images filled while the cache slot is still held. Releases are counted
// from the log lines the probe's message handler keeps.
DisplayRoadRun runDisplayRoad(KMO_RawProcessor& p, const QString& file, const QString& pair, int show,
                              const std::function<void()>& use);

}  // namespace kmo_probe
