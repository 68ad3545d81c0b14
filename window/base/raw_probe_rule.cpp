/*
 * Narrows the probe's facts to yes or no through early exits.
 */
#include "window/base/raw_probe_rule.h"

bool kmo_probeIsRaw(const kmo_raw_probe_facts_t& facts, int mode, int nonBayerTiffIsNotRaw) {
  if (mode == 0) return false;
  const bool candidate = !facts.tiffExtension || facts.filters != 0 || nonBayerTiffIsNotRaw <= 0;
  // In mode 2 a candidate with raw data ends here as true.
  if (!facts.opened || !facts.hasRawData || mode == 2 || !candidate)
    return facts.opened && facts.hasRawData && candidate;
  if (facts.extensionUpper == QLatin1String("TIFF")) return false;
  return facts.makerListed;
}
