#pragma once
// A decoded raw file and the raw processing code behind the choice of XMP
// exposure and white balance: the file's DNG facts, colour temperature to
// multipliers, and the multipliers of a multi-shot file.
#include "browse/opening/base/kmo_xmp_raw_port.h"

class KMO_XmpRawFile : public KMO_XmpRawPort {
 public:
  xmp_raw_facts_t rawFacts(CorvidData_wrapper* wrapper) override;
  QVector<float> wbFromTemperature(int illuminant1, int illuminant2, CorvidData_wrapper* wrapper, int temperature,
                                   int tint, const QVector<float>& balance) override;
  QVector<float> multishotWB(CorvidData_wrapper* wrapper) override;
};
