#pragma once
// What the choice of XMP exposure and white balance asks of a decoded raw
// file and of the raw processing code. The file is passed through as it
// came; the port reads it.
#include <QVector>

#include <array>

class CorvidData_wrapper;

// The facts of a decoded raw file that decide how a colour temperature
// becomes multipliers.
struct xmp_raw_facts_t {
  unsigned dngVersion = 0;  // 0: not a DNG
  int colors = 3;
  unsigned filters = 0;  // colour-filter pattern; 0 without mosaic
  std::array<float, 4> analogBalance{{1, 1, 1, 1}};
};

class KMO_XmpRawPort {
 public:
  virtual ~KMO_XmpRawPort() = default;
  virtual xmp_raw_facts_t rawFacts(CorvidData_wrapper* wrapper) = 0;
  // Multipliers of a colour temperature and tint on the file, the analog
  // balance `balance` taken into account.
  virtual QVector<float> wbFromTemperature(int illuminant1, int illuminant2, CorvidData_wrapper* wrapper,
                                           int temperature, int tint, const QVector<float>& balance) = 0;
  // The four multipliers of a multi-shot file; all 0 for any other file or
  // no file.
  virtual QVector<float> multishotWB(CorvidData_wrapper* wrapper) = 0;
};
