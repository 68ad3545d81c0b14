// The old rawspeed generation's bridge: its camera descriptions built from
// a text in memory, and one decode of a file held in memory. The old
// generation's headers put `using namespace std` and macros (MIN, MAX, TRUE,
// FALSE) in the global namespace, so they are included here and nowhere
// else.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// StdAfx.h first: the other headers build on what it includes.
#include <StdAfx.h>
#include <RawDecoder.h>
#include <RawParser.h>

#include "rawlib/rawspeed/rawspeed_bridges.h"
#include "rawlib/rawspeed/rawspeed_cameras.h"

// The old generation asks its host how many threads a decode may start.
int rawspeed_get_number_of_processor_cores() {
  const unsigned n = std::thread::hardware_concurrency();
  return n ? (int)n : 1;
}

namespace RawSpeed {

// The old generation's camera descriptions from a text in memory, parsed
// and validated against the document's own DTD as its file reader does. A
// camera listed twice keeps its first description.
class CameraMetaDataCVD : public CameraMetaData {
 public:
  CameraMetaDataCVD(const char* text, size_t length);
  ~CameraMetaDataCVD() override = default;

 private:
  void add_unique(std::unique_ptr<Camera> camera);
};

namespace {

// libxml2's libraries are set up once per process, before any thread
// parses.
void init_libxml() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

const char* message_of(xmlParserCtxtPtr ctxt) {
  return ctxt->lastError.message ? ctxt->lastError.message : "unknown error";
}

// The document names no DTD: the parser's code, and the validator's, which
// is the one libxml2 2.9 reports.
constexpr int kNoDtdError = 94;
constexpr int kNoDtdValidity = 522;

// libxml2 prints every error to the standard error stream unless the
// context has a handler of its own: the errors are reported by the texts
// raised here instead.
void ignore_error(void*, xmlErrorPtr) {}

}  // namespace

CameraMetaDataCVD::CameraMetaDataCVD(const char* text, size_t length) {
  init_libxml();
  ctxt = xmlNewParserCtxt();
  if (!ctxt) ThrowCME("CameraMetaData:Could not initialize context.");
  ctxt->sax->serror = ignore_error;
  ctxt->vctxt.error = nullptr;
  ctxt->vctxt.warning = nullptr;
  xmlResetLastError();
  // A failure from here on leaves doc and ctxt to the base's destructor.
  doc = xmlCtxtReadMemory(ctxt, text, (int)length, "", nullptr, XML_PARSE_DTDVALID);
  if (!doc)
    ThrowCME("CameraMetaData: XML Document could not be parsed successfully. Error was: %s", message_of(ctxt));
  if (!ctxt->valid && ctxt->lastError.code != kNoDtdError && ctxt->lastError.code != kNoDtdValidity)
    ThrowCME("CameraMetaData: XML file does not validate. DTD Error was: %s", message_of(ctxt));
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (!root || xmlStrcmp(root->name, (const xmlChar*)"Cameras"))
    ThrowCME("CameraMetaData: XML document of the wrong type, root node is not cameras.");
  for (xmlNodePtr cur = root->xmlChildrenNode; cur; cur = cur->next) {
    if (xmlStrcmp(cur->name, (const xmlChar*)"Camera")) continue;
    std::vector<std::unique_ptr<Camera>> made;
    made.emplace_back(new Camera(doc, cur));
    for (uint32 i = 0; i < made[0]->aliases.size(); i++) made.emplace_back(new Camera(made[0].get(), i));
    for (auto& camera : made) add_unique(std::move(camera));
  }
  xmlFreeDoc(doc);
  doc = nullptr;
  xmlFreeParserCtxt(ctxt);
  ctxt = nullptr;
}

void CameraMetaDataCVD::add_unique(std::unique_ptr<Camera> camera) {
  if (!hasCamera(camera->make, camera->model, camera->mode)) addCamera(camera.release());
}

}  // namespace RawSpeed

using RawSpeed::CameraMetaData;
using RawSpeed::CameraMetaDataCVD;
using RawSpeed::FileMap;
using RawSpeed::RawDecoder;
using RawSpeed::RawDecoderException;
using RawSpeed::RawParser;

void* make_camera_metadata() {
  size_t length = 0;
  for (size_t i = 0; i < kmo_rawspeed_old_camera_line_count; i++)
    length += strlen(kmo_rawspeed_old_camera_lines[i]);
  char* text = static_cast<char*>(::calloc(length + 1, 1));
  if (!text) return nullptr;
  size_t at = 0;
  for (size_t i = 0; i < kmo_rawspeed_old_camera_line_count && at < length; i++) {
    const size_t n = std::min(strlen(kmo_rawspeed_old_camera_lines[i]), length - at);
    memcpy(text + at, kmo_rawspeed_old_camera_lines[i], n);
    at += n;
  }
  text[at] = 0;
  CameraMetaData* metadata = nullptr;
  try {
    metadata = new CameraMetaDataCVD(text, at);
  } catch (...) {
    metadata = nullptr;
  }
  ::free(text);
  return metadata;
}

void* make_camera_metadata_from_file(const char* path) {
  if (!path) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || text.size() > 0x7FFFFFFF) return nullptr;
  try {
    return new CameraMetaDataCVD(text.data(), text.size());
  } catch (...) {
    return nullptr;
  }
}

void clear_camera_metadata(void* metadata) {
  delete static_cast<CameraMetaData*>(metadata);
}

namespace {

// A kept decoder and the map it was made over: the decoder holds the map's
// address for its whole life (the bytes themselves are not read again once
// the decode is done).
struct old_decoder_t {
  explicit old_decoder_t(const unsigned char* data, uint32_t size)
      : map(const_cast<unsigned char*>(data), size) {}
  ~old_decoder_t() { delete decoder; }
  FileMap map;
  RawDecoder* decoder = nullptr;
};

bool is_cancellation(const std::exception& e) {
  return strncmp(e.what(), "Decoder canceled", 16) == 0;
}

}  // namespace

void clear_rawspeed_decoder(void* decoder) {
  delete static_cast<old_decoder_t*>(decoder);
}

rawspeed_old_outcome_t rawspeed_old_decode(void* metadata, const unsigned char* data, uint32_t size,
                                           bool fail_on_unknown, rawspeed_old_image_t* image) {
  *image = rawspeed_old_image_t();
  auto* meta = static_cast<CameraMetaData*>(metadata);
  if (!meta || !data || !size) return rawspeed_old_outcome_t::failed;
  old_decoder_t* kept = nullptr;
  try {
    kept = new old_decoder_t(data, size);
    try {
      RawParser parser(&kept->map);
      kept->decoder = parser.getDecoder();
    } catch (const RawDecoderException& e) {
      // Its parser says "No decoder found" by raising its decoder error.
      if (is_cancellation(e)) throw;
    }
    RawDecoder* d = kept->decoder;
    if (!d) {
      delete kept;
      return rawspeed_old_outcome_t::no_decoder;
    }
    d->failOnUnknown = fail_on_unknown;
    d->interpolateBadPixels = false;
    d->applyStage1DngOpcodes = false;
    try {
      d->checkSupport(meta);
    } catch (const RawDecoderException& e) {
      delete kept;
      return is_cancellation(e) ? rawspeed_old_outcome_t::cancelled : rawspeed_old_outcome_t::not_supported;
    }
    d->decodeRaw();
    d->decodeMetaData(meta);
    RawSpeed::RawImageData* raw = d->mRaw.operator->();
    const RawSpeed::iPoint2D dim = raw->getUncroppedDim();
    image->decoder = kept;
    image->mosaic = raw->isCFA;
    image->has_errors = !raw->errors.empty();
    image->sixteen_bit = raw->getDataType() == RawSpeed::TYPE_USHORT16 && raw->getBpp() == 2 * raw->getCpp();
    image->components = raw->getCpp();
    image->width = dim.x > 0 ? (unsigned)dim.x : 0;
    image->height = dim.y > 0 ? (unsigned)dim.y : 0;
    image->pitch = raw->pitch;
    image->white_point = raw->whitePoint;
    image->pixels = raw->isAllocated() && dim.x > 0 && dim.y > 0 ? raw->getDataUncropped(0, 0) : nullptr;
    return rawspeed_old_outcome_t::decoded;
  } catch (const RawDecoderException& e) {
    delete kept;
    *image = rawspeed_old_image_t();
    return is_cancellation(e) ? rawspeed_old_outcome_t::cancelled : rawspeed_old_outcome_t::failed;
  } catch (...) {
    delete kept;
    *image = rawspeed_old_image_t();
    return rawspeed_old_outcome_t::failed;
  }
}
