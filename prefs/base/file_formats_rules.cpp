#include "prefs/base/file_formats_rules.h"

namespace file_formats_rules {

namespace {

void moveView(jpeg_choices_t& c, int from, int to) {
  if (c.defaultView != from) return;
  c.defaultView = to;
  defaultViewChosen(c);
}

// Internal JPEG is offered unless hidden; the pairing's own check decides
// when the hide box is forced on.
void offerInternal(jpeg_choices_t& c, bool offered) {
  c.viewOffered[ViewInternalJpeg] = offered;
  if (!offered) moveView(c, ViewInternalJpeg, ViewRaw);
}

}  // namespace

void jpegKeyActivated(jpeg_choices_t& c) {
  c.hotFolderJoinEnabled = c.pairing;
  if (c.pairing) {
    if (c.embedded <= OpenNone) c.hideInternal = true;
    c.hideInternalEnabled = c.embedded > OpenNone;
    c.externalEnabled = true;
    c.viewOffered[ViewExternalJpeg] = c.external > OpenNone;
    if (!c.viewOffered[ViewExternalJpeg]) moveView(c, ViewExternalJpeg, ViewInternalJpeg);
    offerInternal(c, !c.hideInternal);
    return;
  }
  // Without pairing the hide box's own enabled state is left as it is: its
  // group greys it out.
  c.externalEnabled = false;
  c.viewOffered[ViewExternalJpeg] = false;
  moveView(c, ViewExternalJpeg, ViewInternalJpeg);
  if (c.embedded > OpenNone) {
    offerInternal(c, true);
  } else {
    c.hideInternal = true;
    offerInternal(c, false);
  }
}

void defaultViewChosen(jpeg_choices_t& c) {
  if (c.defaultView == ViewInternalJpeg && c.embedded == OpenOnDemand)
    c.embedded = OpenOnFileOpen;
  else if (c.defaultView == ViewExternalJpeg && c.external == OpenOnDemand)
    c.external = OpenOnFileOpen;
}

heic_enables_t heicEnables(bool heicSupport, bool pairing, bool joinRaw) {
  return {heicSupport && pairing && joinRaw, heicSupport, heicSupport && pairing};
}

}  // namespace file_formats_rules
