#pragma once
// Writing XMP: the fields a field mask selects are merged into the image's
// existing XMP, whose other content (other programs' properties included)
// is kept, and the result is stored in the image's sidecar, inside the JPEG
// file itself, and into the JPEG of a RAW+JPEG pair as configured.
#include <QByteArray>
#include <QString>

#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_data.h"

// Results of a write.
enum : int {
  XMPR_WRITTEN = 1,
  XMPR_FAILED = 2,          // the reason is in the debug log
  XMPR_JPEG_NOT_PUT = 4,    // the toolkit did not put the XMP into the JPEG file
  XMPR_JPEG_READONLY = 8,   // the JPEG file is not writable
  XMPR_JPEG_NOT_FILE = 16,  // the JPEG path is not an existing regular file
  // The sidecar is in a text encoding that cannot be written again exactly;
  // it was left as it was (the reason is in the debug log).
  XMPR_ENCODING_REFUSED = 32,
};

// Writes the fields of data that mask selects for imagePath, starting from
// the image's sidecar or from packet (its embedded XMP, UTF-8, may be
// empty). Returns one of the results above; on success data.metadataDate is
// the time of the write. sidecarOut receives the sidecar written,
// removedSidecarOut the sidecar deleted after the XMP went into the JPEG
// file, packetTextOut the XMP put into the JPEG file. pairedResultOut
// receives the result of the write into pairedJpeg (0 when none was tried):
// a paired JPEG that could not be written leaves the main result at 1, and
// callers warn from this value. writeErrorOut receives the errno of the
// file write that made the result a failure (ENOSPC for a full disk), 0
// when there was none; the file it failed on is left as it was.
int writeXMPData(const QString& imagePath, const QString& pairedJpeg, const QByteArray& packet, XMPData& data,
                 unsigned mask, const KMO_XMPWConfig& config, QString* sidecarOut, QString* removedSidecarOut,
                 QString* packetTextOut, int* pairedResultOut = nullptr, int* writeErrorOut = nullptr);
