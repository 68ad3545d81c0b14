#pragma once
// Test encoder of zip archives: members written as given (stored, or with
// another method number over the same bytes), each behind its local header,
// then the central directory and its end record. Enough for EIP packages.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/rawlib/phase_one_writers.h"

namespace kmo::test {

struct ZipMember {
  std::string name;
  std::vector<uint8_t> data;
  uint16_t method = 0;  // 0 stored; 8 marks the bytes as deflated
};

struct ZipLayout {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> dataOffsets;  // where each member's data starts
};

// versionNeeded goes into every local header: its low byte is the fifth
// byte of the archive.
inline ZipLayout buildZip(const std::vector<ZipMember>& members, uint16_t versionNeeded = 20) {
  ByteSink out(true);
  ZipLayout layout;
  std::vector<uint32_t> headers;
  for (const ZipMember& m : members) {
    headers.push_back(uint32_t(out.size()));
    out.u32(0x04034B50);
    out.u16(versionNeeded);
    out.u16(0);  // flags
    out.u16(m.method);
    out.u32(0);  // time and date
    out.u32(0);  // checksum: not read by the lookup
    out.u32(uint32_t(m.data.size()));
    out.u32(uint32_t(m.data.size()));
    out.u16(uint16_t(m.name.size()));
    out.u16(4);  // an extra field, so the data does not follow the name directly
    out.text(m.name.data(), m.name.size());
    out.u32(0xCAFE0000);
    layout.dataOffsets.push_back(uint32_t(out.size()));
    out.bytes.insert(out.bytes.end(), m.data.begin(), m.data.end());
  }
  const uint32_t directory = uint32_t(out.size());
  for (size_t i = 0; i < members.size(); i++) {
    const ZipMember& m = members[i];
    out.u32(0x02014B50);
    out.u16(20);  // made by
    out.u16(versionNeeded);
    out.u16(0);
    out.u16(m.method);
    out.u32(0);
    out.u32(0);
    out.u32(uint32_t(m.data.size()));
    out.u32(uint32_t(m.data.size()));
    out.u16(uint16_t(m.name.size()));
    out.u16(0);  // extra
    out.u16(0);  // comment
    out.u16(0);  // disk
    out.u16(0);  // internal attributes
    out.u32(0);  // external attributes
    out.u32(headers[i]);
    out.text(m.name.data(), m.name.size());
  }
  const uint32_t directorySize = uint32_t(out.size()) - directory;
  out.u32(0x06054B50);
  out.u16(0);
  out.u16(0);
  out.u16(uint16_t(members.size()));
  out.u16(uint16_t(members.size()));
  out.u32(directorySize);
  out.u32(directory);
  out.u16(0);
  layout.bytes = std::move(out.bytes);
  return layout;
}

}  // namespace kmo::test
