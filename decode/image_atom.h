#pragma once
// One atom of a CR3 preview buffer: its size (header included), its type
// and where its payload lies in the caller's buffer.
#include <QtGlobal>

struct image_atom_t {
  quint32 size = 0;
  quint32 type = 0;  // four characters, read big-endian
  quint32 payloadSize = 0;
  const uchar* payload = nullptr;
};
