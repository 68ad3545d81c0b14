#pragma once
// The raw-file side of the XMP white-balance choice for tests: the facts a
// test gives the file, and the temperature conversion recorded, answering
// with the balance it was handed.
#include <QVector>

#include "browse/opening/base/kmo_xmp_raw_port.h"

namespace kmo::test {

class FakeXmpRaw : public KMO_XmpRawPort {
 public:
  xmp_raw_facts_t facts;
  QVector<float> multishot{0, 0, 0, 0};
  // The last temperature conversion asked for.
  struct Call {
    int illuminant1 = -1, illuminant2 = -1, temperature = 0, tint = 0;
    QVector<float> balance;
  } last;
  int conversions = 0;

  xmp_raw_facts_t rawFacts(CorvidData_wrapper*) override { return facts; }
  QVector<float> wbFromTemperature(int illuminant1, int illuminant2, CorvidData_wrapper*, int temperature, int tint,
                                   const QVector<float>& balance) override {
    conversions++;
    last = {illuminant1, illuminant2, temperature, tint, balance};
    return balance;
  }
  QVector<float> multishotWB(CorvidData_wrapper* wrapper) override {
    return wrapper ? multishot : QVector<float>{0, 0, 0, 0};
  }
};

// A decoded file as the opening road passes it along: an address the fakes
// answer for and nothing ever reads through.
inline CorvidData_wrapper* fakeWrapper() {
  static char token;
  return reinterpret_cast<CorvidData_wrapper*>(&token);
}

}  // namespace kmo::test
