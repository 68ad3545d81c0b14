// The lens class after identification: Samsung NX lenses by their name,
// the RF lens of a Canon RF body, lens IDs from the XMP packet, and the
// mount a lens gets from its body (a fixed lens, one not known, the body's).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "rawlib/corvid.h"

namespace rawlib_normalise_lens_class_test {
namespace {

constexpr unsigned long long kNotSet = ~0ULL;

struct Case {
  const char* what;
  unsigned maker;
  const char* lens;
  unsigned short lens_mount, camera_mount, camera_format;
  unsigned long long lens_id;
  unsigned short rf_lens;
  const char* xmp;
  bool canon_search;
  // What the lens record holds after.
  unsigned short want_mount, want_format, want_camera_mount;
  unsigned long long want_id;
};

TEST(NormaliseLensClass, MountFormatAndIdByMakerLensNameBodyAndXmp) {
  const Case cases[] = {
      {"NX-M lens", 59, "NX-M 9mm F3.5", 0, 0, 0, kNotSet, 0, nullptr, false, 37, 5, 0, kNotSet},
      {"NX lens", 59, "NX 30mm F2", 0, 0, 0, kNotSet, 0, nullptr, false, 38, 1, 0, kNotSet},
      {"NX name of another maker", 58, "NX 30mm F2", 0, 0, 0, kNotSet, 0, nullptr, false, 0, 0, 0, kNotSet},
      {"NX lens with a mount already", 59, "NX 30mm F2", 7, 0, 0, kNotSet, 0, nullptr, false, 7, 0, 0, kNotSet},
      {"RF lens of an RF body", 8, "", 6, 6, 0, 61182, 321, nullptr, false, 6, 0, 6, 321},
      {"RF lens type without the RF ID", 8, "", 6, 6, 0, 61181, 321, nullptr, false, 6, 0, 6, 61181},
      {"RF ID without a lens type", 8, "", 6, 6, 0, 61182, 0, nullptr, false, 6, 0, 6, 61182},
      {"RF ID on another mount", 8, "", 5, 5, 0, 61182, 321, nullptr, false, 5, 0, 5, 61182},
      {"NX lens ID from the XMP packet", 59, "NX 30mm F2", 0, 0, 0, kNotSet, 0, "<x LensID=\"(2005)\"/>", false,
       38, 1, 0, 2005},
      {"no XMP ID for an NX-M lens", 59, "NX-M 9mm", 0, 0, 0, kNotSet, 0, "<x LensID=\"(2005)\"/>", false, 37, 5,
       0, kNotSet},
      {"Canon lens ID from the XMP packet", 8, "", 0, 0, 0, kNotSet, 0, "<x LensID=\"368\"/>", true, 0, 0, 0, 368},
      {"Canon RF ID from the XMP packet", 8, "", 0, 0, 0, kNotSet, 0, "<x LensID=\"61182\"/>", true, 6, 0, 6,
       61182},
      {"Canon XMP ID not searched", 8, "", 0, 0, 0, kNotSet, 0, "<x LensID=\"368\"/>", false, 0, 0, 0, kNotSet},
      {"XMP ID kept off a known lens", 8, "", 0, 0, 0, 17, 0, "<x LensID=\"368\"/>", true, 0, 0, 0, 17},
      {"fixed lens takes the body's format", 30, "", 0, 43, 3, kNotSet, 0, nullptr, false, 43, 3, 43, kNotSet},
      {"fixed lens keeps a mount it has", 30, "", 9, 43, 3, kNotSet, 0, nullptr, false, 9, 3, 43, kNotSet},
      {"unknown lens on a body", 30, "", 0, 5, 2, kNotSet, 0, nullptr, false, 44, 0, 5, kNotSet},
      {"known lens on a body", 30, "", 0, 5, 2, 42, 0, nullptr, false, 5, 0, 5, 42},
  };
  auto c = std::make_unique<Corvid>(2);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c->recycle();
    corvid_makernotes_lens_t& L = c->imgdata.lens.makernotes;
    c->imgdata.identity.maker_index = k.maker;
    snprintf(L.lens, sizeof L.lens, "%s", k.lens);
    L.lens_mount = k.lens_mount, L.camera_mount = k.camera_mount, L.camera_format = k.camera_format;
    L.lens_id = k.lens_id;
    c->imgdata.makernotes.canon.rf_lens_id = k.rf_lens;
    std::string xmp = k.xmp ? k.xmp : "";
    c->imgdata.identity.xmp_data = k.xmp ? &xmp[0] : nullptr;
    c->imgdata.identity.xmp_length = (unsigned)xmp.size();
    c->normalise_lens_class(k.canon_search);
    c->imgdata.identity.xmp_data = nullptr;  // not the object's to free
    EXPECT_EQ(L.lens_mount, k.want_mount);
    EXPECT_EQ(L.lens_format, k.want_format);
    EXPECT_EQ(L.camera_mount, k.want_camera_mount);
    EXPECT_EQ(L.lens_id, k.want_id);
  }
}

// The lens ID of a Canon or NX packet is the number after its LensID key,
// read only from a packet of ten bytes or more, within the length given
// (and up to its first NUL), and only when the key has its quote (and, for
// NX, its bracket) after it. A packet without the key leaves the ID unset.
TEST(NormaliseLensClass, LensIdFromTheXmpPacketWithinItsLengthAndKey) {
  const struct {
    const char* what;
    unsigned maker;
    std::string xmp;
    size_t length;  // the length given; npos for the whole text
    unsigned long long want_id;
  } cases[] = {
      {"Canon packet without the key", 8, "<x:xmpmeta aux:Lens=\"EF\"/>", std::string::npos, kNotSet},
      {"NX packet without the key", 59, "<x:xmpmeta aux:Lens=\"NX\"/>", std::string::npos, kNotSet},
      {"ten bytes", 8, "LensID=\"56", std::string::npos, 56},
      {"nine bytes", 8, "LensID=\"5", std::string::npos, kNotSet},
      {"ten bytes given of more", 8, "LensID=\"56789\"", 10, 56},
      {"nine bytes given of more", 8, "LensID=\"56789\"", 9, kNotSet},
      {"the packet's text ends before its length", 8, std::string("LensID=\"5\0" "6789\"", 15), std::string::npos,
       kNotSet},
      {"key at the end of the length given", 8, "<x:meta LensID=\"368\"/>", 15, kNotSet},
      {"key without its quote", 8, "<x:meta LensID=368 />", std::string::npos, kNotSet},
      {"the first key of its name", 8, "<x LensIDs=\"12\" LensID=\"368\"/>", std::string::npos, 368},
      {"no digits after the quote", 8, "<x:meta LensID=\"EF\"/>", std::string::npos, 0},
      {"digits up to the limit", 8, "<x LensID=\"2814749767106547\"/>", std::string::npos, 2814749767106547ull},
      {"digits past the limit", 8, "<x LensID=\"2814749767106551\"/>", std::string::npos, 281474976710655ull},
      {"NX key without its bracket", 59, "<x LensID=\"2005\"/>", std::string::npos, kNotSet},
      {"NX bracket at the end of the length given", 59, "<x:meta LensID=\"(2005)\"/>", 16, kNotSet},
      {"NX number", 59, "<x:meta LensID=\"(2005)\"/>", std::string::npos, 2005},
      {"Canon key of an NX packet", 8, "<x:meta LensID=\"(2005)\"/>", std::string::npos, 0},
  };
  auto c = std::make_unique<Corvid>(2);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    c->recycle();
    corvid_makernotes_lens_t& L = c->imgdata.lens.makernotes;
    c->imgdata.identity.maker_index = k.maker;
    snprintf(L.lens, sizeof L.lens, "%s", k.maker == 59 ? "NX 30mm F2" : "");
    L.lens_id = kNotSet;
    std::string xmp = k.xmp;
    c->imgdata.identity.xmp_data = &xmp[0];
    c->imgdata.identity.xmp_length = (unsigned)(k.length == std::string::npos ? xmp.size() : k.length);
    c->normalise_lens_class(true);
    c->imgdata.identity.xmp_data = nullptr;  // not the object's to free
    EXPECT_EQ(L.lens_id, k.want_id);
    // A lens ID unknown to the packet leaves the mount unset; only the RF ID
    // gives one.
    EXPECT_EQ(L.lens_mount, k.maker == 59 ? 38 : 0);
  }
}

}  // namespace
}  // namespace rawlib_normalise_lens_class_test
