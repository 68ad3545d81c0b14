// The current rawspeed generation's bridge, behind a small C interface: a
// handle that owns the camera descriptions and the parser and decoder of its
// last decode, and one decode of a file held in memory.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include <pugixml.hpp>

#include <RawSpeed-API.h>
#include <metadata/CameraMetadataException.h>

#include "rawlib/rawspeed/rawspeed_bridges.h"
#include "rawlib/rawspeed/rawspeed_cameras.h"

namespace rawspeed {

namespace {

// A text written to a file that lives in memory only and has a path the
// process can open (an anonymous memory file seen through /proc; where
// there is none, an unlinked temporary file), until destruction.
class memory_file {
 public:
  explicit memory_file(const char* text) {
    const size_t length = strlen(text);
    fd_ = memfd_create("kmo-camera-descriptions", MFD_CLOEXEC);
    if (fd_ >= 0) {
      path_ = "/proc/self/fd/" + std::to_string(fd_);
      if (access(path_.c_str(), R_OK) != 0) {
        close(fd_);
        fd_ = -1;
      }
    }
    if (fd_ < 0) {
      const char* dir = getenv("TMPDIR");
      path_ = std::string(dir && *dir ? dir : "/tmp") + "/kmo-camera-descriptions-XXXXXX";
      fd_ = mkstemp(path_.data());
      if (fd_ < 0) throw std::runtime_error("no file for the camera descriptions");
      unlink_ = true;
    }
    for (size_t at = 0; at < length;) {
      const ssize_t n = write(fd_, text + at, length - at);
      if (n <= 0) {
        discard();
        throw std::runtime_error("camera descriptions not written");
      }
      at += (size_t)n;
    }
  }
  ~memory_file() { discard(); }
  memory_file(const memory_file&) = delete;
  memory_file& operator=(const memory_file&) = delete;
  const char* path() const { return path_.c_str(); }

 private:
  void discard() {
    if (unlink_) unlink(path_.c_str());
    unlink_ = false;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
  std::string path_;
  bool unlink_ = false;
};

// The text, once it has been found to be well-formed XML.
const char* well_formed(const char* text) {
  pugi::xml_document doc;
  if (!text || !doc.load_string(text)) ThrowCME("Camera definitions parse error");
  return text;
}

}  // namespace

// The current generation's camera descriptions from a text in memory. Its
// camera list is filled by rawspeed's own reader (which alone may add
// cameras), handed the text as a file that lives in memory.
class CameraMetaDataFromMem final : public CameraMetaData {
 public:
  explicit CameraMetaDataFromMem(const char* text)
      : CameraMetaData(memory_file(well_formed(text)).path()) {}
};

}  // namespace rawspeed

namespace {

// The colour of a filter in the library's filter word: red 0, green 1,
// blue 2 and a fourth 3 (the complementary colours of a CMY sensor take the
// places of the primaries).
uint32_t colour_index(rawspeed::CFAColor c) {
  switch (c) {
    case rawspeed::CFAColor::RED:
    case rawspeed::CFAColor::FUJI_GREEN:
      return 0;
    case rawspeed::CFAColor::GREEN:
    case rawspeed::CFAColor::MAGENTA:
      return 1;
    case rawspeed::CFAColor::BLUE:
    case rawspeed::CFAColor::CYAN:
      return 2;
    case rawspeed::CFAColor::YELLOW:
    case rawspeed::CFAColor::WHITE:
      return 3;
    default:
      throw std::out_of_range("colour filter without a colour");
  }
}

// The colour-filter pattern in the library's coding: 9 for a 6 x 6 pattern,
// 1 for none or one the word cannot hold, else 2 bits of colour for each
// of 8 rows (repeating the pattern down) by 2 columns.
uint32_t filter_word(const rawspeed::ColorFilterArray& cfa) {
  const rawspeed::iPoint2D size = cfa.getSize();
  if (size.x == 6 && size.y == 6) return 9;
  if (size.x <= 0 || size.y <= 0 || size.x > 2 || size.y > 8 || (size.y & (size.y - 1))) return 1;
  uint32_t word = 0;
  for (int x = 0; x < 2; x++)
    for (int y = 0; y < 8; y++) word |= colour_index(cfa.getColorAt(x, y)) << (x * 2 + y * 4);
  return word;
}

}  // namespace

struct rawspeed3_handle_data {
  rawspeed3_handle_data(const char* text, bool is_path);
  ~rawspeed3_handle_data() { release(); }
  void release();
  int decodefile(rawspeed3_ret_t* result, const void* data, size_t size, bool allow_unknown);

  std::unique_ptr<rawspeed::CameraMetaData> metadata;
  std::unique_ptr<rawspeed::RawParser> parser;
  std::unique_ptr<rawspeed::RawDecoder> decoder;  // holds the decoded image
};

rawspeed3_handle_data::rawspeed3_handle_data(const char* text, bool is_path) {
  if (is_path)
    metadata = std::make_unique<rawspeed::CameraMetaData>(text);
  else
    metadata = std::make_unique<rawspeed::CameraMetaDataFromMem>(text);
}

void rawspeed3_handle_data::release() {
  decoder.reset();
  parser.reset();
}

int rawspeed3_handle_data::decodefile(rawspeed3_ret_t* result, const void* data, size_t size,
                                      bool allow_unknown) {
  auto finish = [result](int status) { return result->status = status; };
  if (!metadata) return finish(rawspeed3_no_cameras);
  release();
  // rawspeed's buffers count their bytes in an int.
  if (size > (size_t)INT_MAX) return finish(rawspeed3_failed);
  try {
    parser = std::make_unique<rawspeed::RawParser>(
        rawspeed::Buffer(static_cast<const uint8_t*>(data), (rawspeed::Buffer::size_type)size));
  } catch (...) {
    return finish(rawspeed3_failed);
  }
  try {
    decoder = parser->getDecoder(metadata.get());
  } catch (...) {
    decoder.reset();
  }
  if (!decoder) {
    release();
    return finish(rawspeed3_no_decoder);
  }
  // The raw data as the file holds it: no bad-pixel interpolation, no
  // first-stage DNG opcodes, no rotation of diagonal Fujifilm sensors, no
  // Phase One quadrant multipliers. The raw library does those itself.
  decoder->failOnUnknown = !allow_unknown;
  decoder->interpolateBadPixels = false;
  decoder->applyStage1DngOpcodes = false;
  decoder->fujiRotate = false;
  decoder->iiq.quadrantMultipliers = false;
  try {
    decoder->checkSupport(metadata.get());
  } catch (...) {
    release();
    return finish(rawspeed3_not_supported);
  }
  try {
    // The metadata follow the raw data: before it the image has no size, and
    // a camera whose crop is measured from the image's edges cannot be
    // described.
    decoder->decodeRaw();
    decoder->decodeMetaData(metadata.get());
    rawspeed::RawImageData& raw = *decoder->mRaw;
    const rawspeed::iPoint2D dim = raw.getUncroppedDim();
    if (dim.x <= 0 || dim.y <= 0 || dim.x > 65535 || dim.y > 65535) return finish(rawspeed3_failed);
    result->width = (uint16_t)dim.x;
    result->height = (uint16_t)dim.y;
    result->filters = filter_word(raw.cfa);
    result->cpp = (uint16_t)raw.getCpp();
    result->bpp = (uint16_t)raw.getBpp();
    result->pitch = (uint32_t)raw.pitch;
    const rawspeed::Array2DRef<std::byte> pixels = raw.getByteDataAsUncroppedArray2DRef();
    result->pixels = &pixels(0, 0);
    return finish(raw.getErrors().empty() ? rawspeed3_ok : rawspeed3_ok_with_errors);
  } catch (...) {
    rawspeed3_clearresult(result);
    return finish(rawspeed3_failed);
  }
}

extern "C" {

rawspeed3_handle_t rawspeed3_init(const char* text, int is_path) {
  if (!text) return nullptr;
  try {
    return new rawspeed3_handle_data(text, is_path != 0);
  } catch (...) {
    return nullptr;
  }
}

rawspeed3_handle_t rawspeed3_initdefault(void) {
  return rawspeed3_init(kmo_rawspeed_current_cameras, 0);
}

int rawspeed3_decodefile(rawspeed3_handle_t handle, rawspeed3_ret_t* result, const void* data, size_t size,
                         int allow_unknown) {
  if (size > (size_t(1) << 31) || !handle || !result || !data) {
    if (result) result->status = rawspeed3_bad_arguments;
    return rawspeed3_bad_arguments;
  }
  rawspeed3_clearresult(result);
  return static_cast<rawspeed3_handle_data*>(handle)->decodefile(result, data, size, allow_unknown != 0);
}

void rawspeed3_release(rawspeed3_handle_t handle) {
  if (handle) static_cast<rawspeed3_handle_data*>(handle)->release();
}

void rawspeed3_close(rawspeed3_handle_t handle) {
  delete static_cast<rawspeed3_handle_data*>(handle);
}

void rawspeed3_clearresult(rawspeed3_ret_t* result) {
  if (!result) return;
  result->status = rawspeed3_not_run;
  result->width = result->height = result->bpp = result->cpp = 0;
  result->pitch = result->filters = 0;
  result->pixels = nullptr;
}

}  // extern "C"
