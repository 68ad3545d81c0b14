#pragma once
// A digest of everything a parser may set in a library object's image data
// (sizes, identity, lens, shooting, maker notes, colour, exposure,
// thumbnail), with the records' pointers left out, so two parses compare
// as wholes.
#include <memory>
#include <string>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/sha256.h"

namespace kmo::test {

template <typename T>
std::string digestOfRecord(const T& v) {
  return sha256Hex(reinterpret_cast<const uint8_t*>(&v), sizeof v);
}

// One line per section, "name digest", so a difference names its section.
inline std::string parsedDigest(const corvid_data_t& d) {
  corvid_identity_t identity = d.identity;
  identity.xmp_data = nullptr;
  auto color = std::make_unique<corvid_colordata_t>(d.color);  // large: not on the stack
  color->profile = nullptr;
  auto notes = std::make_unique<corvid_makernote_data_t>(d.makernotes);
  notes->nikon.z_block = nullptr;
  for (corvid_afinfo_item_t& item : notes->common.afdata) item.af_info_data = nullptr;
  corvid_thumbnail_t thumb = d.thumbnail;
  thumb.data = nullptr;
  std::string out = "sizes " + digestOfRecord(d.sizes) + "\nidentity " + digestOfRecord(identity) +
                    "\nlens " + digestOfRecord(d.lens) + "\nshooting " + digestOfRecord(d.shooting) +
                    "\nnotes " + digestOfRecord(*notes) + "\ncolor " + digestOfRecord(*color) +
                    "\nexposure " + digestOfRecord(d.exposure) + "\nthumbnail " + digestOfRecord(thumb) +
                    "\n";
  return out;
}

}  // namespace kmo::test
