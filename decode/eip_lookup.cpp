#include "decode/eip_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <zzip/mmapped.h>
#include <zzip/types.h>

#include "rawlib/corvid.h"

// zziplib's stdio entry reader. Its header does not compile as C++ (an
// unbalanced extern "C" block), so the calls used here are declared here.
extern "C" {
typedef struct zzip_entry ZZIP_ENTRY;
ZZIP_ENTRY* zzip_entry_findfirst(FILE* file);
ZZIP_ENTRY* zzip_entry_findnext(ZZIP_ENTRY* entry);
int zzip_entry_free(ZZIP_ENTRY* entry);
char* zzip_entry_strdup_name(ZZIP_ENTRY* entry);
zzip_off_t zzip_entry_data_offset(ZZIP_ENTRY* entry);
}

namespace {

constexpr size_t kRawNameLength = 5;  // "0." and three more characters
constexpr unsigned kStored = 0;
constexpr short kZipOrder = 0x4949;  // zip fields are little-endian

// Fields of a central-directory record by their offsets. zziplib's entries
// of both readers begin with the record as stored.
constexpr size_t kCentralSize = 46;
constexpr size_t kCompression = 10, kCompressedSize = 20, kUncompressedSize = 24, kNameLength = 28,
                 kHeaderOffset = 42;
constexpr size_t kLocalHeaderSize = 30;

unsigned field2(const void* record, size_t at) {
  return corvid_sget2_static(kZipOrder, static_cast<const unsigned char*>(record) + at);
}

uint64_t field4(const void* record, size_t at) {
  return corvid_sget4_static(kZipOrder, static_cast<const unsigned char*>(record) + at);
}

// The raw member: named "0." and three more characters, stored (the bytes of
// a compressed member would reach the library as they lie: refused), its
// two sizes equal. Takes over `name` (a copy zziplib made, or null).
bool isRawMember(const void* record, char* name) {
  const bool named = name && strnlen(name, 20) == kRawNameLength && name[0] == '0' && name[1] == '.';
  std::free(name);
  return named && field2(record, kCompression) == kStored &&
         field4(record, kCompressedSize) == field4(record, kUncompressedSize);
}

// ---- a package in memory ----

bool recordInside(ZZIP_DISK* disk, ZZIP_DISK_ENTRY* entry) {
  const zzip_byte_t* p = reinterpret_cast<const zzip_byte_t*>(entry);
  if (p < disk->buffer || p > disk->endbuf || size_t(disk->endbuf - p) < kCentralSize) return false;
  return size_t(disk->endbuf - p) - kCentralSize >= field2(entry, kNameLength);
}

// Start of the member's data, read from its local header; null when the
// header or the data do not lie inside the buffer.
const zzip_byte_t* memberData(ZZIP_DISK* disk, ZZIP_DISK_ENTRY* entry) {
  const uint64_t size = uint64_t(disk->endbuf - disk->buffer);
  const uint64_t header = field4(entry, kHeaderOffset);
  if (header > size || size - header < kLocalHeaderSize) return nullptr;
  const zzip_byte_t* data = zzip_disk_entry_to_data(disk, entry);
  if (!data || data < disk->buffer || data > disk->endbuf) return nullptr;
  if (uint64_t(disk->endbuf - data) < field4(entry, kUncompressedSize)) return nullptr;
  return data;
}

// ---- a package on disk, read through stdio ----

// The member's data offset when its local header and data lie inside the
// file; -1 otherwise.
int64_t memberOffset(ZZIP_ENTRY* entry, int64_t fileSize) {
  const int64_t offset = int64_t(zzip_entry_data_offset(entry));
  if (offset <= 0 || offset > fileSize) return -1;
  if (uint64_t(fileSize - offset) < field4(entry, kUncompressedSize)) return -1;
  return offset;
}

int32_t searchFile(FILE* file, int64_t fileSize, int64_t* offset, int64_t* length) {
  ZZIP_ENTRY* entry = zzip_entry_findfirst(file);
  if (!entry) return -1;
  for (int i = 0; entry && i < kEipMaxEntries; i++, entry = zzip_entry_findnext(entry)) {
    if (!isRawMember(entry, zzip_entry_strdup_name(entry))) continue;
    const int64_t start = memberOffset(entry, fileSize);
    if (start < 0) continue;
    *offset = start;
    *length = int64_t(field4(entry, kUncompressedSize));
    zzip_entry_free(entry);
    return 1;
  }
  if (entry) zzip_entry_free(entry);
  return 0;
}

}  // namespace

int32_t lookup_eip_file_mem(const uint8_t* data, size_t size, int64_t* offset, int64_t* length) {
  if (!data || !size) return -1;
  ZZIP_DISK disk;
  zzip_disk_init(&disk, const_cast<uint8_t*>(data), size);
  ZZIP_DISK_ENTRY* entry = zzip_disk_findfirst(&disk);
  if (!entry) return -1;
  for (int i = 0; entry && i < kEipMaxEntries; i++, entry = zzip_disk_findnext(&disk, entry)) {
    if (!recordInside(&disk, entry)) return 0;
    if (!isRawMember(entry, zzip_disk_entry_strdup_name(&disk, entry))) continue;
    if (const zzip_byte_t* start = memberData(&disk, entry)) {
      *offset = int64_t(start - disk.buffer);
      *length = int64_t(field4(entry, kCompressedSize));
      return 1;
    }
  }
  return 0;
}

int32_t lookup_eip_file(int fd, int64_t* offset, int64_t* length) {
  // zziplib reads through its own stream on a duplicate of the descriptor,
  // so that closing it leaves the caller's descriptor open.
  struct stat st;
  if (fstat(fd, &st) != 0) return -1;
  const int own = dup(fd);
  if (own < 0) return -1;
  FILE* file = fdopen(own, "rb");
  if (!file) {
    close(own);
    return -1;
  }
  const int32_t result = searchFile(file, int64_t(st.st_size), offset, length);
  fclose(file);
  return result;
}
