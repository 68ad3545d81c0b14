/*
 * Checks the search for the raw member "0.IIQ" in a ZIP package, which yields the offset and
 * length of its bytes in the archive. Small archives are built in memory, written to a temporary
 * file as well, and looked up both ways; the two answers must agree. A result of 1 means found, 0
 * a readable archive without a usable member, and -1 no archive at all.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "decode/eip_lookup.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/zip_writer.h"

namespace {

using kmo::test::ZipMember;

// Small members to put ahead of the raw one: 51 of them make it the 52nd entry, the last place
// that is searched.
std::vector<ZipMember> fillers(int count) {
  std::vector<ZipMember> members;
  for (int i = 0; i < count; i++) members.push_back({"meta" + std::to_string(i) + ".xml", {1, 2, 3}});
  return members;
}

// Both lookups, over a file descriptor and over memory, agree.
int32_t lookupBoth(const std::vector<uint8_t>& zip, int64_t* offset, int64_t* length) {
  QTemporaryDir dir;
  const QString path = kmo::test::writeBytes(dir.filePath("package.eip"), zip);
  const int fd = ::open(path.toUtf8().constData(), O_RDONLY);
  EXPECT_GE(fd, 0);
  // Starts at -1, which is no valid offset or length, so values that were not written stand out.
  int64_t fdOffset = -1, fdLength = -1;
  const int32_t fromFile = lookup_eip_file(fd, &fdOffset, &fdLength);
  EXPECT_EQ(::lseek(fd, 0, SEEK_SET), 0) << "the caller's descriptor stays open";
  ::close(fd);
  const int32_t fromMemory = lookup_eip_file_mem(zip.data(), zip.size(), offset, length);
  EXPECT_EQ(fromFile, fromMemory);
  // The outputs are compared only after a hit; for other results nothing is assumed about them.
  if (fromMemory == 1) {
    EXPECT_EQ(fdOffset, *offset);
    EXPECT_EQ(fdLength, *length);
  }
  return fromMemory;
}

// A member counts only if its name matches exactly and it is stored with method 0. Deflated data
// (method 8) has no byte range in the package that could be read directly as the raw file.
TEST(EipLookup, TheRawMemberIsFoundByNameAmongTheFirst52Entries) {
  const std::vector<uint8_t> raw(300, 0x5A);
  const struct {
    const char* what;
    int before;
    std::string name;
    uint16_t method;
    int32_t result;
  } cases[] = {
      {"first entry", 0, "0.IIQ", 0, 1},
      {"52nd entry", 51, "0.IIQ", 0, 1},
      {"53rd entry", 52, "0.IIQ", 0, 0},
      {"two digits", 0, "00.IIQ", 0, 0},
      {"long suffix", 0, "0.IIQX", 0, 0},
      {"other digit", 0, "1.IIQ", 0, 0},
      {"compressed", 0, "0.IIQ", 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ZipMember> members = fillers(c.before);
    members.push_back({c.name, raw, c.method});
    const kmo::test::ZipLayout zip = kmo::test::buildZip(members);
    int64_t offset = -1, length = -1;
    EXPECT_EQ(lookupBoth(zip.bytes, &offset, &length), c.result);
    if (c.result == 1) {
      // The raw member was added last. The offset has to point at its data, behind the local
      // header and name.
      EXPECT_EQ(offset, zip.dataOffsets.back());
      EXPECT_EQ(length, int64_t(raw.size()));
    }
  }
}

TEST(EipLookup, AFileThatIsNoZipArchiveIsRefused) {
  int64_t offset = 0, length = 0;
  // 0x50 is the letter P that starts every ZIP signature, here repeated without the rest of one.
  EXPECT_EQ(lookupBoth(std::vector<uint8_t>(500, 0x50), &offset, &length), -1);
  EXPECT_EQ(lookup_eip_file_mem(nullptr, 0, &offset, &length), -1);
  // No bytes, or a size without bytes, is refused before the archive is read.
  const kmo::test::ZipLayout zip = kmo::test::buildZip({{"0.IIQ", std::vector<uint8_t>(300, 0x5A)}});
  EXPECT_EQ(lookup_eip_file_mem(nullptr, zip.bytes.size(), &offset, &length), -1);
  EXPECT_EQ(lookup_eip_file_mem(zip.bytes.data(), 0, &offset, &length), -1);
}

TEST(EipLookup, AMemberWhoseDataRunsPastTheArchiveIsNotUsed) {
  kmo::test::ZipLayout zip = kmo::test::buildZip({{"0.IIQ", std::vector<uint8_t>(64, 1)}});
  // Local header offset of the only central entry (42 bytes into it).
  const size_t central = zip.dataOffsets[0] + 64;
  // The central directory follows the 64 data bytes directly. Setting the two low bytes of the
  // little-endian offset makes it 65535, far beyond this small archive. The directory still reads
  // well, so the result is 0 and not -1.
  zip.bytes[central + 42] = 0xFF;
  zip.bytes[central + 43] = 0xFF;
  int64_t offset = 0, length = 0;
  EXPECT_EQ(lookupBoth(zip.bytes, &offset, &length), 0);
}

}  // namespace
