#pragma once
// Choosing the XMP source of an image: its sidecar, the embedded packet the
// caller found, or the XMP inside a JPEG file; the later xmp:MetadataDate
// wins and the sidecar wins a tie. Shared by the reader and the writer;
// runs only under the XMP serialising lock, taken by the caller.
#include <QByteArray>
#include <QDateTime>
#include <QString>

class KMO_XmpTree;

// True when a source was chosen: xmpTree receives its tree and
// metadataDate its xmp:MetadataDate (left invalid when it has none).
// sidecarTree: a copy of the sidecar's tree when the sidecar belongs to the
// image, whichever source is chosen. chosenSidecarOut: the sidecar's path
// when the sidecar was chosen, emptied otherwise. jpegPacketOut: the XMP
// read out of a JPEG file, serialised without the packet wrapper.
// acceptedSidecarOut: the sidecar's path when it belongs to the image.
// flags: the configuration's flags (naming bits, XMPW_FIX_DATES,
// XMPW_PREFER_SIDECAR, XMPW_NO_JPEG_READ). A sidecar that does not parse
// ends the read with false when packet is empty (the outputs other than
// xmpTree left alone) and counts as absent otherwise.
bool readXMPFile(KMO_XmpTree& xmpTree, KMO_XmpTree* sidecarTree, const QString& imagePath, const QByteArray& packet,
                 QDateTime& metadataDate, QString* chosenSidecarOut, QString* jpegPacketOut,
                 QString* acceptedSidecarOut, unsigned flags);
