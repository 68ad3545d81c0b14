#pragma once
// The apply blocks of GPU options, file types and extension lists,
// thumbnails and pairing, display shaders, image-size limits, tone and
// colour, the thumbnail database and exposure marks: each compares the
// preferences from before the dialog with the accepted ones, pushes the
// differences through its ports and ORs its follow-up work into the marks.
#include "prefs/base/kmo_prefs_applier.h"
#include "prefs/base/kmo_prefs_apply_files_ports.h"

// Writer request kinds of the thumbnail database.
enum : int { kThumbDbReopenRequest = 7, kThumbDbSizeRequest = 8 };

// Bit 0 joins RAW with JPEG files, bit 1 RAW with HEIF files.
unsigned filePairingWord(const KMO_Prefs& prefs);
// The tone-curve index a "ToneCurveType" selects in a table of `count` curves.
int toneCurveIndexFor(qint32 toneCurveType, int count);

void applyGPUOptionsBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_DisplayApplyPort& display,
                          KMO_PrefsApplyMarks& marks);
void applyRotationAndXMPPanelBlock(const KMO_Prefs& now, KMO_ThumbnailApplyPort& thumbs);
void applyThumbnailsAndPairingBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ThumbnailApplyPort& thumbs,
                                    KMO_FileTypesApplyPort& files, KMO_PrefsApplyMarks& marks);
void applyFileTypeSupportBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_PrefsApplyMarks& marks);
void applyHEIFThumbnailsBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ThumbnailApplyPort& thumbs,
                              KMO_DisplayApplyPort& display, KMO_PrefsApplyMarks& marks);
void applySyncUploadBlock(const KMO_Prefs& now, KMO_DisplayApplyPort& display);
void applyExtensionListsBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_FileTypesApplyPort& files,
                              KMO_PrefsApplyMarks& marks);
void applyShaderSelectionBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_DisplayApplyPort& display,
                               KMO_PrefsApplyMarks& marks);
void applyProcessingButtonsBlock(KMO_DisplayApplyPort& display);
void applyImageSizeLimitsBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_RawProcessorsApplyPort& processors,
                               KMO_FileTypesApplyPort& files);
void applyToneAndColorBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_RawProcessorsApplyPort& processors,
                            KMO_PrefsApplyMarks& marks);
void applyThumbnailDatabaseBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ThumbDBApplyPort& db);
void applyExposureMarksBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_RawProcessorsApplyPort& processors,
                             KMO_PrefsApplyMarks& marks);
void applyRawExtensionsChangedBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_PrefsApplyMarks& marks);
