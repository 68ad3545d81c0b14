#pragma once
// The choices of the File formats page that depend on each other: RAW+JPEG
// pairing, the embedded and external JPEG decode modes, "Do not show
// internal JPEG if external JPEG is present" and the image shown first, and
// which RAW+HEIC controls apply. Pure functions of the controls' states, so
// the page only copies the result onto its widgets.
#include <array>

namespace file_formats_rules {

// "Default image to display" items.
enum default_view_t { ViewSameAsPrevious = 0, ViewRaw = 1, ViewInternalJpeg = 2, ViewExternalJpeg = 3 };
// "Embedded JPEGs" and "External JPEGs" items (the lone-file combo boxes
// count from "On file open" instead).
enum paired_open_mode_t { OpenNone = 0, OpenOnDemand = 1, OpenOnFileOpen = 2, OpenOnPrefetch = 3 };

// The controls the pairing rules read and set.
struct jpeg_choices_t {
  bool pairing = true;       // "Handle RAW+JPEG together"
  int embedded = 1;          // "Embedded JPEGs" index
  int external = 1;          // "External JPEGs (for RAW+JPEG)" index
  bool hideInternal = true;  // "Do not show internal JPEG if external JPEG is present"
  int defaultView = 1;       // "Default image to display" index
  // Set by the rules.
  bool hideInternalEnabled = true;
  bool externalEnabled = true;
  bool hotFolderJoinEnabled = true;  // the hot folder's "RAW+JPEG mode"
  std::array<bool, 4> viewOffered{{true, true, true, true}};
};

// After any change of the pairing, the two JPEG decode modes or the
// hide-internal box: without an embedded JPEG to decode the internal one
// cannot be shown (the hide box is forced on), without pairing or external
// decoding the external one cannot; the image shown first moves off an item
// taken away (external to internal, internal to RAW), and every such move
// runs defaultViewChosen.
void jpegKeyActivated(jpeg_choices_t& choices);

// After the image shown first changed: showing a JPEG first needs it decoded
// on file open at least, so "On demand" moves to "On file open".
void defaultViewChosen(jpeg_choices_t& choices);

// RAW+HEIC controls.
struct heic_enables_t {
  bool externalOpenMode;  // "External HEICs (for RAW+HEIC)"
  bool aloneOpenMode;     // "Lone HEICs"
  bool joinRaw;           // "Join RAW+HEIC"
};
heic_enables_t heicEnables(bool heicSupport, bool pairing, bool joinRaw);

}  // namespace file_formats_rules
