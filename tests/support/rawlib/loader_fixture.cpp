/*
 * Runs single raw loaders of a Corvid object over bytes held in memory and keeps the results for
 * inspection. Setters fill in fields that opening a file would set; then run() goes through
 * unpack() with a wrapper in the loader slot, while run_over() calls the loader directly on a
 * buffer of a chosen size. Both bind a new stream first, so the bytes and the stream kind must be
 * set before them.
 */
#include "tests/support/rawlib/loader_fixture.h"

#include <algorithm>
#include <stdexcept>

#include "rawlib/core/corvid_class.h"

namespace kmo::test {

namespace {

// Corvid whose loader slot holds a wrapper recording the error kind; decoder
// information is reported for the wrapped loader, so unpack shapes its
// buffers as for that loader.
class RecordingCorvid : public Corvid {
 public:
  RecordingCorvid() : Corvid(0) {}
  loader_fn target = nullptr;
  int last_kind = CORVID_EXC_NONE;

  // Notes the error before unpack() turns it into a return code, then throws it on so that
  // unpack() still sees the failure.
  void wrapper() {
    last_kind = CORVID_EXC_NONE;
    try {
      (this->*target)();
    } catch (Corvid_exceptions e) {
      last_kind = e;
      throw;
    }
  }
  int get_decoder_info(corvid_decoder_info_t* info) override {
    // During a run load_raw holds the wrapper, so the target takes its place for this call and the
    // wrapper is put back after it.
    const loader_fn saved = load_raw;
    load_raw = target;
    const int r = Corvid::get_decoder_info(info);
    load_raw = saved;
    return r;
  }
};

// A stream over bytes in memory that lends none of them and reads only at
// its position, as a stream over a file does.
class ReadingStream : public Corvid_buffer_datastream {
 public:
  ReadingStream(const void* buffer, size_t size, int* reads)
      : Corvid_buffer_datastream(buffer, size), reads_(reads) {}
  int read(void* dest, size_t size, size_t nmemb) override {
    ++*reads_;
    return Corvid_buffer_datastream::read(dest, size, nmemb);
  }
  const unsigned char* bytes_in_place(long long, long long* available) override {
    *available = 0;
    return nullptr;
  }
  long long read_positioned(long long, unsigned char*, size_t) override { return -1; }

 private:
  int* reads_;
};

}  // namespace

struct LoaderFixture::Harness {
  RecordingCorvid corvid;
  std::vector<uint8_t> bytes;
  // When set by file_view(), the vector must outlive each run that reads it.
  const std::vector<uint8_t>* view = nullptr;  // bytes kept by the caller
  std::unique_ptr<Corvid_buffer_datastream> stream;
  long long data_offset = 0;
  int errors = 0;
  unsigned long long cancel_checks = 0;  // made by the last run
  int reads = 0;  // read calls on the reading stream since it was bound
  bool reading = false;
};

LoaderFixture::LoaderFixture() : h_(new Harness) { reset(); }

void LoaderFixture::reset() {
  Corvid& c = h_->corvid;
  c.internal_data.input = nullptr;  // the stream is the fixture's, not the object's
  c.recycle();
  h_->stream.reset();
  h_->bytes.clear();
  h_->view = nullptr;
  h_->data_offset = 0;
  h_->errors = 0;
  h_->reading = false;
  c.initdata();  // as opening a file does: identity curve, cleared records
  c.set_dataerror_handler(nullptr, nullptr);  // data errors are counted, not printed
  c.imgdata.identity.filters = 0x94949494;
  c.imgdata.identity.colors = 1;
  c.unpacker_data.byte_order = 0x4D4D;
  c.imgdata.color.maximum = 0xFFFF;
  // The loaders themselves are under test, not the decoders unpack may try
  // before them.
  c.imgdata.options.rawspeed_flags = 0;
}

// Members are destroyed in reverse order, the stream before corvid, so the pointer would dangle
// when corvid's destructor runs.
LoaderFixture::~LoaderFixture() { h_->corvid.internal_data.input = nullptr; }

Corvid& LoaderFixture::corvid() { return h_->corvid; }

void LoaderFixture::geometry(int raw_width, int raw_height, int width, int height, int top,
                             int left) {
  corvid_image_sizes_t& s = h_->corvid.imgdata.sizes;
  s.raw_width = (unsigned short)raw_width;
  s.raw_height = (unsigned short)raw_height;
  // A negative width or height means the full raw size. Sizes are cut to 16 bits, so 65536 becomes
  // 0.
  s.width = (unsigned short)(width < 0 ? raw_width : width);
  s.height = (unsigned short)(height < 0 ? raw_height : height);
  s.top_margin = (unsigned short)top;
  s.left_margin = (unsigned short)left;
}

void LoaderFixture::pattern(unsigned filters, int colors) {
  h_->corvid.imgdata.identity.filters = filters;
  h_->corvid.imgdata.identity.colors = colors;
}

void LoaderFixture::flags(unsigned load_flags) { h_->corvid.unpacker_data.load_flags = load_flags; }
void LoaderFixture::little_endian(bool yes) {
  // The TIFF byte order marks: 0x4949 is II, little-endian, and 0x4D4D is MM, big-endian.
  h_->corvid.unpacker_data.byte_order = yes ? 0x4949 : 0x4D4D;
}
void LoaderFixture::sample_bits(int bits) { h_->corvid.unpacker_data.sample_bits = bits; }

void LoaderFixture::file(std::vector<uint8_t> bytes, long long data_offset) {
  h_->bytes = std::move(bytes);
  h_->view = &h_->bytes;
  h_->data_offset = data_offset;
}

void LoaderFixture::reading_stream(bool yes) { h_->reading = yes; }

int LoaderFixture::stream_reads() const { return h_->reads; }

void LoaderFixture::file_view(const std::vector<uint8_t>& bytes, long long data_offset) {
  h_->view = &bytes;
  h_->data_offset = data_offset;
}

void LoaderFixture::attach() {
  RecordingCorvid& c = h_->corvid;
  const std::vector<uint8_t>& bytes = h_->view ? *h_->view : h_->bytes;
  h_->reads = 0;
  // Replacing the stream frees the old one while input still points at it, so input must be set
  // again right after.
  if (h_->reading)
    h_->stream.reset(new ReadingStream(bytes.data(), bytes.size(), &h_->reads));
  else
    h_->stream.reset(new Corvid_buffer_datastream(bytes.data(), bytes.size()));
  c.internal_data.input = h_->stream.get();
  c.internal_data.input_internal = 0;
  c.unpacker_data.data_offset = h_->data_offset;
  c.internal_data.input->seek(h_->data_offset, SEEK_SET);
}

std::vector<uint16_t> LoaderFixture::run_over(Loader loader, int rows, int cols, uint16_t fill) {
  RecordingCorvid& c = h_->corvid;
  attach();
  std::vector<uint16_t> buffer((size_t)rows * cols, fill);
  // The call passes no buffer size, so rows * cols must cover all that the loader writes; cells it
  // skips keep fill. The pointer is cleared afterwards because the vector owns this memory, not
  // the object.
  c.imgdata.raw.raw_image = buffer.data();
  c.last_kind = CORVID_EXC_NONE;
  try {
    (c.*loader)();
  } catch (Corvid_exceptions e) {
    c.last_kind = e;
  }
  c.imgdata.raw.raw_image = nullptr;
  h_->errors = c.unpacker_data.data_error_count;
  return buffer;
}

int LoaderFixture::run(Loader loader) {
  RecordingCorvid& c = h_->corvid;
  attach();
  c.unpacker_data.data_offset = h_->data_offset;
  c.imgdata.identity.raw_count = 1;
  // No file was opened, so the flags claim that those steps are done.
  c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
  c.target = loader;
  // The cast is valid because the object really is a RecordingCorvid.
  c.load_raw = static_cast<Corvid::loader_fn>(&RecordingCorvid::wrapper);
  // The counter runs on across calls, so this run's share is the difference.
  const unsigned long long before = c.cancel_checks_made();
  const int r = c.unpack();
  h_->errors = c.unpacker_data.data_error_count;
  h_->cancel_checks = c.cancel_checks_made() - before;
  return r;
}

unsigned long long LoaderFixture::cancel_checks() const { return h_->cancel_checks; }

// Needs a raw image left by run(), since run_over() clears the pointer. It fills that image with
// stale and calls the wrapper without unpack(), on the stream already bound, so that cells the
// loader doesn't write keep stale. The result is the error kind, not a return code.
int LoaderFixture::rerun_over_stale(Loader loader, uint16_t stale) {
  RecordingCorvid& c = h_->corvid;
  if (!c.imgdata.raw.raw_image) throw std::runtime_error("no raw image");
  std::fill_n(c.imgdata.raw.raw_image, (size_t)c.imgdata.sizes.raw_width * c.imgdata.sizes.raw_height, stale);
  c.internal_data.input->seek(h_->data_offset, SEEK_SET);
  c.target = loader;
  try {
    // Corvid errors are already in last_kind; others are dropped and leave it at none.
    c.wrapper();
  } catch (...) {
  }
  return c.last_kind;
}

int LoaderFixture::kind() const { return h_->corvid.last_kind; }
int LoaderFixture::data_errors() const { return h_->errors; }

uint16_t LoaderFixture::raw(int row, int col) const {
  const Corvid& c = h_->corvid;
  if (!c.imgdata.raw.raw_image) throw std::runtime_error("no raw image");
  return c.imgdata.raw.raw_image[(size_t)row * c.imgdata.sizes.raw_width + col];
}

const uint16_t* LoaderFixture::pixel(int row, int col) const {
  const Corvid& c = h_->corvid;
  if (!c.imgdata.raw.color4_image) throw std::runtime_error("no four-colour image");
  // Rows here are width elements apart, not raw_width as in raw(), and each element holds four
  // values.
  return c.imgdata.raw.color4_image[(size_t)row * c.imgdata.sizes.width + col];
}

std::vector<uint16_t> LoaderFixture::raw_rows(int rows, int cols) const {
  std::vector<uint16_t> out;
  out.reserve((size_t)rows * cols);
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++) out.push_back(raw(r, c));
  return out;
}

std::vector<std::vector<uint8_t>> cut_points(const std::vector<uint8_t>& input, int count) {
  std::vector<std::vector<uint8_t>> out;
  for (int i = 1; i <= count; i++) {
    // Prefix lengths in even steps, without the whole input: 100 bytes and count 3 give 25, 50 and
    // 75. Input shorter than count + 1 bytes makes the first cut empty.
    const size_t at = input.size() * i / (count + 1);
    out.emplace_back(input.begin(), input.begin() + at);
  }
  return out;
}

}  // namespace kmo::test
