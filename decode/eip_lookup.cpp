#include "decode/eip_lookup.h"

#include <cstdlib>
#include <cstring>

#include <zzip/mmapped.h>

#include "rawlib/corvid.h"

namespace {

constexpr size_t kRawNameLength = 5;  // "0." and three more characters
constexpr unsigned kStored = 0;
constexpr short kZipOrder = 0x4949;   // zip fields are little-endian

// Fields of a central-directory entry, by their offsets in the record; the
// entry points into the archive (zziplib found it).
struct CentralEntry {
  static constexpr size_t kSize = 46;
  static constexpr size_t kCompression = 10, kCompressedSize = 20, kUncompressedSize = 24, kNameLength = 28,
                          kHeaderOffset = 42;
};
constexpr size_t kLocalHeaderSize = 30;

bool entryInside(ZZIP_DISK* disk, ZZIP_DISK_ENTRY* entry) {
  const zzip_byte_t* p = reinterpret_cast<const zzip_byte_t*>(entry);
  return p >= disk->buffer && p <= disk->endbuf &&
         size_t(disk->endbuf - p) >= CentralEntry::kSize;
}

unsigned field2(ZZIP_DISK_ENTRY* entry, size_t at) {
  return corvid_sget2_static(kZipOrder, reinterpret_cast<const unsigned char*>(entry) + at);
}

uint64_t field4(ZZIP_DISK_ENTRY* entry, size_t at) {
  return corvid_sget4_static(kZipOrder, reinterpret_cast<const unsigned char*>(entry) + at);
}

bool nameIsRawMember(ZZIP_DISK* disk, ZZIP_DISK_ENTRY* entry) {
  const zzip_byte_t* name = reinterpret_cast<zzip_byte_t*>(entry) + CentralEntry::kSize;
  if (size_t(disk->endbuf - name) < field2(entry, CentralEntry::kNameLength)) return false;
  char* copy = zzip_disk_entry_strdup_name(disk, entry);
  if (!copy) return false;
  const bool match = strnlen(copy, 20) == kRawNameLength && copy[0] == '0' && copy[1] == '.';
  std::free(copy);
  return match;
}

// Start of the member's data, read from its local header; null when the
// header or the data do not lie inside the archive.
const zzip_byte_t* memberData(ZZIP_DISK* disk, ZZIP_DISK_ENTRY* entry) {
  const uint64_t archive = uint64_t(disk->endbuf - disk->buffer);
  const uint64_t header = field4(entry, CentralEntry::kHeaderOffset);
  if (header > archive || archive - header < kLocalHeaderSize) return nullptr;
  const zzip_byte_t* data = zzip_disk_entry_to_data(disk, entry);
  if (!data || data < disk->buffer || data > disk->endbuf) return nullptr;
  if (uint64_t(disk->endbuf - data) < field4(entry, CentralEntry::kCompressedSize)) return nullptr;
  return data;
}

// A member is usable when it is stored (a compressed member's bytes would
// be handed to the library as they lie: refused), its sizes agree and its
// local header and data lie inside the archive.
const zzip_byte_t* usableData(ZZIP_DISK* disk, ZZIP_DISK_ENTRY* entry) {
  if (field2(entry, CentralEntry::kCompression) != kStored) return nullptr;
  if (field4(entry, CentralEntry::kCompressedSize) != field4(entry, CentralEntry::kUncompressedSize))
    return nullptr;
  return memberData(disk, entry);
}

// Searches the first entries of the archive's central directory.
int32_t searchArchive(ZZIP_DISK* disk, int64_t* offset, int64_t* length) {
  ZZIP_DISK_ENTRY* entry = zzip_disk_findfirst(disk);
  if (!entry) return -1;
  for (int i = 0; entry && i < kEipMaxEntries; i++, entry = zzip_disk_findnext(disk, entry)) {
    if (!entryInside(disk, entry)) return 0;
    if (!nameIsRawMember(disk, entry)) continue;
    if (const zzip_byte_t* data = usableData(disk, entry)) {
      *offset = int64_t(data - disk->buffer);
      *length = int64_t(field4(entry, CentralEntry::kUncompressedSize));
      return 1;
    }
  }
  return 0;
}

}  // namespace

int32_t lookup_eip_file_mem(const uint8_t* data, size_t size, int64_t* offset, int64_t* length) {
  if (!data || !size) return -1;
  ZZIP_DISK disk;
  zzip_disk_init(&disk, const_cast<uint8_t*>(data), size);
  return searchArchive(&disk, offset, length);
}

int32_t lookup_eip_file(int fd, int64_t* offset, int64_t* length) {
  // The archive is mapped, not read: its directory lies at its end and the
  // member's data is only located, never touched. The descriptor stays open.
  ZZIP_DISK* disk = zzip_disk_mmap(fd);
  if (!disk) return -1;
  const int32_t result = searchArchive(disk, offset, length);
  zzip_disk_munmap(disk);
  return result;
}
