#pragma once
// The apply blocks of colour management, on-screen sharpening, decoder
// options, colour data, cache sizes, non-RAW opening, browse and
// file-operation actions, raw decoding and XMP. Each compares the old
// preferences (before the dialog) with the new ones, acts through its
// narrow port and ORs the follow-up work it asks for into the marks.
#include <QString>

class KMO_Prefs;
class KMO_BrowseActionsApplyPort;
class KMO_CacheApplyPort;
class KMO_ColourApplyPort;
class KMO_XMPApplyPort;
struct KMO_PrefsApplyMarks;

// Colour management on or off, display profile and working colour space.
// Answers whether the display colour maps were rebuilt.
bool apply_colour_management(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                             KMO_PrefsApplyMarks& marks);
void apply_screen_sharpening(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                             KMO_PrefsApplyMarks& marks);
// The raw decoder option bits of the raw-image cache.
void apply_corvid_flags(const KMO_Prefs& now, KMO_CacheApplyPort& port, KMO_PrefsApplyMarks& marks);

// Colour management, sharpening or GPU processing just switched on.
void apply_gpu_colour_refresh(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                              KMO_PrefsApplyMarks& marks);
// The Lab/float conversion data of thumbnails and of images.
void apply_colour_data(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                       KMO_PrefsApplyMarks& marks);
// The metadata cache's thumbnail budget and entry limit.
void apply_metadata_cache_sizes(const KMO_Prefs& old, const KMO_Prefs& now, KMO_CacheApplyPort& port);
// The colour space thumbnails are shown in, then the program action texts.
void apply_thumbnail_profile(const KMO_Prefs& old, const KMO_Prefs& now, bool colorMapsRegenerated,
                             KMO_ColourApplyPort& port);

void apply_jpeg_open_modes(const KMO_Prefs& old, const KMO_Prefs& now, KMO_CacheApplyPort& port,
                           KMO_PrefsApplyMarks& marks);
// The browse-mode and file-operation action states and texts, then the
// panels' transparency.
void apply_browse_mode_actions(const KMO_Prefs& now, KMO_BrowseActionsApplyPort& port);

// Baseline exposure, developing source and X-Trans speed.
void apply_ble_and_decoding(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                            KMO_PrefsApplyMarks& marks);
// Slot and parallel-decode counts of the raw-image and non-RAW caches.
void apply_cache_parallelism(const KMO_Prefs& old, const KMO_Prefs& now, KMO_CacheApplyPort& port);
void apply_camera_crop(const KMO_Prefs& old, const KMO_Prefs& now, KMO_PrefsApplyMarks& marks);

// Settings sidecars, XMP panel and texts, XMP file types, GPS, the XMP
// configuration, forced XMP creation, label and developing settings.
void apply_xmp_settings(const KMO_Prefs& old, const KMO_Prefs& now, KMO_XMPApplyPort& port,
                        KMO_PrefsApplyMarks& marks);

// The clear-rejected action's text for a trash folder name.
QString clear_rejected_text(bool globalTrash, const QString& trashName);
