// The rawspeed bridges. rawspeed is not packaged for this platform: the
// bridges are built only with KMO_WITH_RAWSPEED, and without it every entry
// answers "not available" so that unpack goes on to the library's loaders.
#include "rawlib/core/corvid_class.h"

#ifdef KMO_WITH_RAWSPEED
#error "KMO_WITH_RAWSPEED needs the rawspeed bridge sources, which this tree does not carry yet"
#endif

bool Corvid::rawspeed_available() {
  return false;
}

int Corvid::try_rawspeed() {
  return -1;
}  // not available

int Corvid::set_rawspeed_camerafile(char*) {
  return -1;
}  // not available

void Corvid::fix_after_rawspeed() {
  if (loader_id() == corvid_loader_id::lossy_dng)
    imgdata.color.maximum = 0xFFFF;
  else if (loader_id() == corvid_loader_id::sony)
    imgdata.color.maximum = 0x3FF0;
}
