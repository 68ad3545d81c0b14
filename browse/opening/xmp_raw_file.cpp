/*
 * Copies the values needed for the XMP choice out of a decoded file and leaves the white balance
 * calculations to the processing code.
 */
#include "browse/opening/xmp_raw_file.h"

#include <algorithm>

#include "decode/corvid_data_wrapper.h"
#include "processing/colour_temperature.h"
#include "processing/raw_processor.h"

xmp_raw_facts_t KMO_XmpRawFile::rawFacts(CorvidData_wrapper* wrapper) {
  xmp_raw_facts_t facts;
  // Without a wrapper the caller gets the default facts, not an error.
  if (!wrapper) return facts;
  const corvid_identity_t& id = wrapper->imgdata.identity;
  facts.dngVersion = id.dng_version;
  facts.colors = id.colors;
  facts.filters = id.filters;
  const float* balance = wrapper->imgdata.color.dng_levels.analog_balance;
  // Exactly four values are copied, so analogBalance must have room for four.
  std::copy(balance, balance + 4, facts.analogBalance.begin());
  return facts;
}

QVector<float> KMO_XmpRawFile::wbFromTemperature(int illuminant1, int illuminant2, CorvidData_wrapper* wrapper,
                                                 int temperature, int tint, const QVector<float>& balance) {
  return calcWBFromCCTandTint(illuminant1, illuminant2, wrapper, temperature, tint, balance);
}

QVector<float> KMO_XmpRawFile::multishotWB(CorvidData_wrapper* wrapper) {
  return KMO_RawProcessor::readMultishotWB(wrapper);
}
