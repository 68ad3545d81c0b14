#include "decode/corvid_data_wrapper.h"

#include "rawlib/core/dng_host_tiles.h"

CorvidData_wrapper::CorvidData_wrapper(qint32 slot, std::atomic<qint32>* decodes, quint32 bits,
                                       char** customCameras, float coolscanGamma,
                                       KMO_CorvidMultiCache* owner)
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
  imgdata.options.coolscan_nef_gamma = coolscanGamma;
  if (customCameras) imgdata.options.custom_camera_strings = customCameras;
  setCorvidFlags(bits);
  dngHost.reset(new corvid_dng::corvid_host());
  set_dng_host(dngHost.get());
}

CorvidData_wrapper::~CorvidData_wrapper() {
  set_dng_host(nullptr);
  dngHost.reset();
}

void CorvidData_wrapper::setCorvidFlags(quint32 bits) { optionBits = bits; }

void CorvidData_wrapper::setVendorDNGOptions(const QString&) {}

void CorvidData_wrapper::recycle() {
  Corvid::recycle();
  imageSources.clear();
  exifTags.clear();
}

int CorvidData_wrapper::open_datastream(Corvid_abstract_datastream* stream) {
  return Corvid::open_datastream(stream);
}

int CorvidData_wrapper::get_decoder_info(corvid_decoder_info_t* info) {
  return Corvid::get_decoder_info(info);
}

void CorvidData_wrapper::setCancelFlag() { Corvid::setCancelFlag(); }

void CorvidData_wrapper::clearCancelFlag() { Corvid::clearCancelFlag(); }
