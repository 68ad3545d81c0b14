/*
 * Ties the library object to the option words, EXIF parser, DNG host and sniffer that this object
 * supplies. The constructor hands the library pointers into this object, and the destructor takes
 * the host back before freeing it. When a stream is opened, the library picks a loader, and one
 * Samsung loader is then swapped for the NX1 one. A cancel request goes both to the sniffer that
 * the DNG host holds and to the library's own flag.
 */
#include "decode/corvid_data_wrapper.h"

#include <cstring>

#include <QThread>

#include "decode/corvid_option_bits.h"
#include "decode/dng_threaded_host.h"
#include "decode/exif_entry_parser.h"
#include "rawlib/core/dng_host_tiles.h"

namespace {

constexpr char kSamsungNx1Loader[] = "samsung3_load_raw()";

Corvid::loader_fn nx1Loader() {
  return static_cast<Corvid::loader_fn>(&CorvidData_wrapper::samsung_nx1_load_raw);
}

}  // namespace

CorvidData_wrapper::CorvidData_wrapper(qint32 slot, std::atomic<qint32>* decodes, quint32 bits,
                                       char** customCameras, float coolscanGamma, KMO_CorvidMultiCache* owner)
    : Corvid(0),
      resultCode(0),
      processState(0),
      supportLevel(0),
      activeDecodes(decodes),
      nx1Scratch{},
      slotIndex(slot),
      ownerCache(owner),
      previewFirst(true),
      maxRawPixels(kDefaultMaxRawPixels),
      optionBits(bits) {
  set_external_loader(nx1Loader());
  imgdata.options.coolscan_nef_gamma = coolscanGamma;
  if (customCameras) imgdata.options.custom_camera_strings = customCameras;
  set_exifparser_handler(&exif_entry_parser, &exifTags);
  setCorvidFlags(bits);
  if (bits & CORVID_FLAG_DNGSDK_THREADS) {
    dngHost.reset(new dng_threaded_host(QThread::idealThreadCount()));
    // The library's own DNG loaders then decode independent tiles on as
    // many threads.
    imgdata.options.dng_tile_threads = (unsigned)QThread::idealThreadCount();
  } else
    dngHost.reset(new corvid_dng::corvid_host());
  set_dng_host(dngHost.get());
  dngHost->SetSniffer(&abortSniffer);
  if (bits & CORVID_FLAG_DNGSDK_ALL) imgdata.options.dng_sdk_flags = kDngSdkAllKinds;
}

CorvidData_wrapper::~CorvidData_wrapper() {
  // Members die before the base class, and abortSniffer before dngHost. Detaching and freeing the
  // host here keeps the library from holding a dead host, and the host a dead sniffer.
  set_dng_host(nullptr);
  dngHost.reset();
}

void CorvidData_wrapper::setCorvidFlags(quint32 bits) {
  optionBits = bits;
  const CorvidOptionWords words = corvidOptionWords(bits);
  imgdata.options.options = words.options;
  imgdata.options.rawspeed_flags = words.rawspeed;
  imgdata.output.use_p1_correction = words.p1Correction;
}

void CorvidData_wrapper::setVendorDNGOptions(const QString& text) {
  vendorDNGOptions = parseVendorDNGOptions(text);
}

void CorvidData_wrapper::recycle() {
  Corvid::recycle();
  imageSources.clear();
  // The parser fills these tags while a file is being opened, so recycling has to come before the
  // open.
  exifTags.clear();
}

int CorvidData_wrapper::open_datastream(Corvid_abstract_datastream* stream) {
  const int result = Corvid::open_datastream(stream);
  corvid_decoder_info_t info;
  if (get_decoder_info(&info) == CORVID_SUCCESS && info.decoder_name &&
      strcmp(info.decoder_name, kSamsungNx1Loader) == 0) {
    load_raw = nx1Loader();
    return CORVID_SUCCESS;
  }
  return result;
}

int CorvidData_wrapper::get_decoder_info(corvid_decoder_info_t* info) {
  if (!info) return CORVID_UNSPECIFIED_ERROR;
  // Cleared first, so the caller finds null rather than an old name when no loader is chosen yet.
  info->decoder_name = nullptr;
  if (!load_raw) return CORVID_OUT_OF_ORDER_CALL;
  // This name differs from kSamsungNx1Loader, so a loader already swapped is not matched again.
  if (loader_id() == corvid_loader_id::external) {
    info->decoder_name = "samsung_nx1_load_raw()";
    info->decoder_flags = 0;
    return CORVID_SUCCESS;
  }
  return Corvid::get_decoder_info(info);
}

void CorvidData_wrapper::setCancelFlag() {
  abortSniffer.abortCount.fetch_add(1);
  Corvid::setCancelFlag();
}

void CorvidData_wrapper::clearCancelFlag() {
  // One clear drops every pending request: after three cancels the count goes from 3 to 0.
  abortSniffer.abortCount.exchange(0);
  Corvid::clearCancelFlag();
}
