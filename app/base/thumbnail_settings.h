#pragma once
// The values the thumbnail controller, the metadata readers and the
// thumbnail database are configured with, derived from the preferences.
#include <QSize>
#include <QString>
#include <QtGlobal>

class KMO_Prefs;

// The selection behaviour of the thumbnail views.
struct ThumbnailSelectionMode {
  bool own = false;        // "KMOOwnSelectionMode" > 0
  bool immediate = false;  // "FilmstripFileOpenDelay" <= 0: open without delay
};
ThumbnailSelectionMode thumbnailSelectionMode(const KMO_Prefs& prefs);

// The arguments of set_thumbnail_db_params, in its order.
struct ThumbnailDbParams {
  bool use = false;          // "p_ThumbnailDatabaseUse" > 0
  bool smallThumbs = false;  // "ThumbnailDatabaseThumbSize" <= 0
  int compression = 0;       // clamped "ThumbnailDatabaseThumbCompression"
  int minProcMs = 0;         // clamped "ThumbnailDatabasePixMinProcTime"
  bool filesProcessing = false;  // "ThumbnailDatabaseFilesProcessing" > 0
};
ThumbnailDbParams thumbnailDbParams(const KMO_Prefs& prefs);
// The folder the thumbnail database is opened in: "p_ThumbnailDatabasePath"
// when the database is used, else empty.
QString thumbnailDbFolder(const KMO_Prefs& prefs);

// The construction values of the thumbnail controller, in its order.
struct ThumbnailControllerParams {
  quint32 options = 0;       // reading options, bits 0x10 to 0x800
  int shiftClickStart = 0;   // clamped "ShiftClickRangeStart"
  int shiftClickExpand = 0;  // clamped "ShiftClickExpand"
  QSize print;               // clamped "PrintResolution" x "PrintSizeUnit"
};
ThumbnailControllerParams thumbnailControllerParams(const KMO_Prefs& prefs);

// The thumbnail-handling word the metadata readers look up (bits 0x1 to 0x10).
int thumbnailHandlingWord(const KMO_Prefs& prefs);

// The arguments of set_image_size_limits, in its order, each clamped.
struct ImageSizeLimits {
  int pngPreviewMpix = 0, pngMpix = 0, tiffPreviewMpix = 0, tiffMpix = 0;
  int tiffSupportMode = 0, heicPreviewMpix = 0, heicMpix = 0, tiffRawCheckMpix = 0;
};
ImageSizeLimits imageSizeLimits(const KMO_Prefs& prefs);
