/*
 * Reads a sample file into memory, finds where its TIFF data or Canon note starts, and drives the
 * matching parser from there. The bytes and the parser live in one run object, because the
 * parser's stream is given a pointer into those bytes. A file that yields no bytes or no start
 * comes back with found false, and an exception kind is stored in the run instead of passing on.
 */
#include "tests/support/rawlib/makernote_samples.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/samples.h"

namespace kmo::test {

std::vector<uint8_t> readSampleBytes(const std::string& relative) {
  std::ifstream in(samplePath(relative), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

namespace {

long long jpegExif(const std::vector<uint8_t>& b) {
  size_t p = 2;
  while (p + 10 < b.size() && b[p] == 0xFF) {
    const size_t len = (size_t)b[p + 2] << 8 | b[p + 3];
    if (b[p + 1] == 0xE1 && !memcmp(&b[p + 4], "Exif\0\0", 6)) return (long long)p + 10;
    // The length counts its own two bytes but not the marker: from p = 2 with length 16, the next
    // segment starts at 20.
    p += 2 + len;
  }
  return -1;
}

long long findText(const std::vector<uint8_t>& b, const char* text) {
  const size_t n = strlen(text);
  for (size_t p = 0; p + n <= b.size(); p++)
    if (!memcmp(&b[p], text, n)) return (long long)p;
  return -1;
}

}  // namespace

std::unique_ptr<SampleNoteRun> runSampleNote(const std::string& relative, NoteHolder holder) {
  auto run = std::make_unique<SampleNoteRun>();
  run->bytes = readSampleBytes(relative);
  Corvid& c = *run->c;
  c.recycle();
  c.internal_data.input = new Corvid_buffer_datastream(run->bytes.data(), run->bytes.size());
  c.internal_data.input_internal = 1;
  c.initdata();
  c.imgdata.identity.colors = 3;
  const long long start = holder == NoteHolder::Tiff   ? 0
                          : holder == NoteHolder::Jpeg ? jpegExif(run->bytes)
                                                       : findText(run->bytes, "CMT3");
  run->found = !run->bytes.empty() && start >= 0;
  if (!run->found) return run;
  try {
    if (holder == NoteHolder::Cr3) {
      strcpy(c.imgdata.identity.make, "Canon");
      c.internal_data.input->seek(start, SEEK_SET);
      // The base is the byte after the four letters, while the stream stands at the letters
      // themselves.
      c.parse_makernote(start + 4, 0);
    } else {
      c.parse_tiff(start);
    }
  } catch (Corvid_exceptions kind) {
    run->error = kind;
  }
  return run;
}

}  // namespace kmo::test
