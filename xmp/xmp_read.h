#pragma once
// Reading the XMP values of an image file.
#include <QByteArray>
#include <QString>

#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_data.h"

// Reads the fields that mask selects from the image's XMP source (its
// sidecar, the embedded packet the caller found, or the XMP inside a JPEG
// file) into data; true when a source was found and read. Fields not
// selected, and selected fields whose property is absent, keep the caller's
// values except where a field's rule says otherwise; found bits are added
// to data.foundFlags. sidecarOut receives the sidecar read (emptied when
// the embedded XMP was read or nothing was found, left alone when a damaged
// sidecar ends the read); jpegPacketOut the XMP read out of a JPEG file,
// serialised. With config.useXMP false nothing is read or changed. Never
// creates or changes a file. Takes the XMP serialising lock.
bool readXmpData(const QString& imagePath, const QByteArray& packet, XMPData& data, unsigned mask,
                 const KMO_XMPWConfig& config, QString* sidecarOut, QString* jpegPacketOut);
