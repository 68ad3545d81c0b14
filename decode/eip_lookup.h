#pragma once
// The raw file inside an EIP package: a zip archive whose raw member is named
// "0." followed by three characters and stored without compression, so that
// the library reads it in place through a window of the archive.
#include <cstddef>
#include <cstdint>

// Only the first 52 directory entries are searched.
constexpr int kEipMaxEntries = 52;

// 1: found (offset of the member's data in the archive and its length
// written), 0: no such member among the first entries, -1: not a readable
// zip archive. The descriptor stays open and belongs to the caller.
int32_t lookup_eip_file(int fd, int64_t* offset, int64_t* length);
// The same for a package held in memory; offset is relative to data.
int32_t lookup_eip_file_mem(const uint8_t* data, size_t size, int64_t* offset, int64_t* length);
