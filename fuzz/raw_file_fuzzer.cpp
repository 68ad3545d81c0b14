// Fuzz driver of whole raw files of every maker. Each input is a file
// opened, identified and unpacked through the library's public road by the
// program's decoder objects, from the file on disk through the stream the
// program's raw cache opens files with and from memory, each twice:
// - from its file by an object kept across inputs, so that every file lands
//   on what the one before left, and by a new object;
// - from memory by an object kept across inputs, and by one that opens the
//   memory it shares (and may lend its frame without a copy).
// Each pair must end alike: the same opening result and identification
// (maker, model, sizes, layout, loader), the same unpacking result, data
// errors and samples. (A file and memory may differ: a seek past the end
// stops at the end of memory and not of a file.) Frames of full-size cameras
// are unpacked from the file alone, as the program does. Then the preview is
// unpacked as the metadata reader does.
//
// The time budget of an input grows with the image it fills and the data it
// has, never with what a header claims beyond them: a fixed part, a part per
// byte of the file and, once the file is identified, a part per pixel of
// the raw frame, for each decode.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

#include "decode/corvid_data_wrapper.h"
#include "fuzz/input_budget.h"
#include "tests/support/rawlib/dng_layouts.h"

namespace {

// Frames above this are identified but not unpacked: the largest rebuilt
// camera files are below it. Frames above the second are unpacked once,
// from the file by the kept object.
constexpr size_t kMaxPixels = size_t(1) << 26;
constexpr size_t kComparedPixels = size_t(1) << 22;
constexpr unsigned kMemoryMb = 1024;
// The budget, for a sanitizer build: a fixed part for opening, then parts
// per byte of the file and per pixel of the frame, for each decode.
constexpr double kFixedMs = 1500;
constexpr double kMsPerMegabyte = 200;
constexpr double kMsPerMegapixel = 2500;
constexpr int kDecodes = 4;

// A decoder of the program's, its data-error lines kept off the error
// stream (every damaged input writes some).
std::unique_ptr<CorvidData_wrapper> quietDecoder() {
  auto c = std::make_unique<CorvidData_wrapper>(0, nullptr, 0, nullptr, 2.2f, nullptr);
  c->set_dataerror_handler([](void*, const char*, long long) {}, nullptr);
  c->imgdata.options.max_raw_memory_mb = kMemoryMb;
  return c;
}

[[noreturn]] void differ(const char* pair, const char* what, const std::string& a, const std::string& b) {
  std::fprintf(stderr, "RAW FAULT: the decodes %s differ: %s (%s, %s)\n", pair, what, a.c_str(), b.c_str());
  std::abort();
}

std::string loaderName(CorvidData_wrapper& c) {
  corvid_decoder_info_t info{};
  return c.get_decoder_info(&info) == CORVID_SUCCESS && info.decoder_name ? info.decoder_name : "";
}

// What one road opened, identified and unpacked; the identification is
// taken right after the opening (a failed unpacking empties the object).
struct Road {
  CorvidData_wrapper* c = nullptr;
  int opened = 0, unpacked = 0, errors = 0;
  std::vector<std::pair<const char*, std::string>> identity;

  void open(int result) {
    opened = result;
    if (opened != CORVID_SUCCESS) return;
    const corvid_identity_t& i = c->imgdata.identity;
    const corvid_image_sizes_t& s = c->imgdata.sizes;
    identity = {{"make", i.normalized_make},
                {"model", i.normalized_model},
                {"raw count", std::to_string(i.raw_count)},
                {"colours", std::to_string(i.colors)},
                {"filters", std::to_string(i.filters)},
                {"raw width", std::to_string(s.raw_width)},
                {"raw height", std::to_string(s.raw_height)},
                {"width", std::to_string(s.width)},
                {"height", std::to_string(s.height)},
                {"top margin", std::to_string(s.top_margin)},
                {"left margin", std::to_string(s.left_margin)},
                {"flip", std::to_string(s.flip)},
                {"loader", loaderName(*c)}};
  }
};

// Checks that two roads ended alike; `unpacked` when both unpacked.
void expectAlike(const char* pair, const Road& x, const Road& y, bool unpacked) {
  const auto same = [pair](const char* what, long long a, long long b) {
    if (a != b) differ(pair, what, std::to_string(a), std::to_string(b));
  };
  same("opening result", x.opened, y.opened);
  for (size_t k = 0; k < x.identity.size() && k < y.identity.size(); k++)
    if (x.identity[k].second != y.identity[k].second)
      differ(pair, x.identity[k].first, "\"" + x.identity[k].second + "\"", "\"" + y.identity[k].second + "\"");
  if (!unpacked || x.opened != CORVID_SUCCESS) return;
  same("unpacking result", x.unpacked, y.unpacked);
  same("data errors", x.errors, y.errors);
  if (x.unpacked != CORVID_SUCCESS) return;
  const kmo::test::UnpackedImage a = kmo::test::unpacked_image(*x.c);
  const kmo::test::UnpackedImage b = kmo::test::unpacked_image(*y.c);
  same("image bytes", (long long)a.bytes, (long long)b.bytes);
  if (!a.data != !b.data || (a.bytes && std::memcmp(a.data, b.data, a.bytes) != 0)) differ(pair, "samples", "", "");
}

void unpackRoad(Road& r) {
  r.unpacked = r.c->unpack();
  r.errors = r.c->unpacker_data.data_error_count;
}

const std::string& scratchPath() {
  static const std::string path = "/tmp/kmo_fuzz_raw_file_" + std::to_string(getpid()) + ".raw";
  return path;
}

bool writeScratch(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(scratchPath().c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

// One input through the four roads; 0 as libFuzzer wants it.
int runInput(const uint8_t* data, size_t size) {
  using kmo::fuzz::InputBudget;
  const kmo::fuzz::BudgetScope budget(kFixedMs + kDecodes * kMsPerMegabyte * double(size) / 1e6,
                                      "a raw file opened and unpacked from its file and from memory");
  if (!writeScratch(data, size)) return 0;
  static const std::unique_ptr<CorvidData_wrapper> keptFile = quietDecoder(), keptMemory = quietDecoder(),
                                                    sharing = quietDecoder();
  const std::unique_ptr<CorvidData_wrapper> fresh = quietDecoder();
  const QString path = QString::fromStdString(scratchPath());
  Road file{keptFile.get()}, again{fresh.get()}, memory{keptMemory.get()}, shared{sharing.get()};
  file.open(file.c->open_qfile(path));
  again.open(again.c->open_qfile(path));
  memory.open(memory.c->open_buffer(data, size));
  const auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  shared.open(shared.c->open_shared_buffer(std::shared_ptr<const void>(bytes, bytes->data()), bytes->size()));

  const corvid_image_sizes_t& s = file.c->imgdata.sizes;
  const size_t pixels = file.opened == CORVID_SUCCESS ? size_t(s.raw_width) * s.raw_height : 0;
  const bool unpacked = pixels && pixels <= kMaxPixels;
  const bool compared = unpacked && pixels <= kComparedPixels;
  if (unpacked) {
    InputBudget::extend((compared ? kDecodes : 1) * kMsPerMegapixel * double(pixels) / 1e6);
    unpackRoad(file);
  }
  if (compared) {
    for (Road* r : {&again, &memory, &shared})
      if (r->opened == CORVID_SUCCESS) unpackRoad(*r);
  }
  expectAlike("from the file by a kept and by a new object", file, again, compared);
  expectAlike("from memory by a kept object and from shared memory", memory, shared, compared);
  if (unpacked) file.c->unpack_thumb();
  // The objects kept for the next input hold nothing of this one's memory.
  memory.c->recycle();
  shared.c->recycle();
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int result = runInput(data, size);
  // The decoder keeps the file open until its next file; its name goes now.
  ::unlink(scratchPath().c_str());
  return result;
}
