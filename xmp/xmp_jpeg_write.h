#pragma once
// Putting an XMP tree into a JPEG file: its XMP segment is replaced (or
// added) and every other segment stays byte for byte. The new file is
// written beside the old one, synced and renamed over it, so a failure never
// leaves a half-written image, and it keeps the old file's mode.
#include <QString>

#include "xmp/kmo_xmpw_config.h"

class KMO_XmpTree;

// 1, XMPR_JPEG_NOT_PUT (4), XMPR_JPEG_READONLY (8) or XMPR_JPEG_NOT_FILE
// (16). `written` becomes true when the XMP went into the file (the caller
// sets it false first); 1 with `written` false means that the file is not a
// JPEG file inside. With XMPW_KEEP_JPEG_TIMES the file keeps its access
// and modification times. `error` (when given) receives the errno of a
// failed file write (ENOSPC for a full disk), else 0.
int writeXMPToJpeg(const QString& jpegPath, const KMO_XMPWConfig& config, bool& written, KMO_XmpTree& xmpTree,
                   int* error = nullptr);

// Whether a path ends in ".jpg" or ".jpeg", without regard to case.
bool isJpegPath(const QString& path);
