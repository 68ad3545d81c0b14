#pragma once
// An XMP reader that hands out a record made by the test and notes how it
// was asked.
#include "browse/opening/base/kmo_xmp_reader_port.h"

namespace kmo::test {

class FakeXmpReader : public KMO_XmpReaderPort {
 public:
  XMPData record;      // what a read finds
  bool found = false;  // whether a read finds anything
  int reads = 0;
  unsigned lastFlags = 0;
  QByteArray lastPacket;

  bool getXMPData_uc(const QString&, const QByteArray& packet, XMPData& out, unsigned readFlags) override {
    reads++;
    lastFlags = readFlags;
    lastPacket = packet;
    if (found) out = record;
    return found;
  }
};

}  // namespace kmo::test
