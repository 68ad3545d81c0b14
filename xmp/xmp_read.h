#pragma once
// Reading the XMP values of a file.
#include <QByteArray>
#include <QString>

#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_data.h"

// Reads the XMP values of the file from its sidecar or from the given
// packet into out; true when values were read. firstText receives the
// sidecar path, secondText the packet text (each may be null). This reader
// finds no XMP values: it answers false and touches nothing.
bool __getXMPData(const QString& path, const QByteArray& packet, XMPData& out, unsigned fieldMask,
                  const KMO_XMPWConfig& config, QString* firstText, QString* secondText);
