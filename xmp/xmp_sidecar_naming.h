#pragma once
// Which file is an image's XMP sidecar, and whom an existing sidecar
// belongs to. The sidecar records its image's extension in
// photoshop:SidecarForExtension, so that a RAW and a JPEG file of one base
// name, which share a sidecar name under the base-name schemes, are told
// apart. These functions do not take the XMP serialising lock.
#include <QByteArray>
#include <QString>
#include <QStringList>

class KMO_XmpTree;

// The sidecar path of the image under the naming bits of flags (the
// configuration's flags): the existing sidecar, in either letter case of
// its extension, the preferred case first; when none exists and
// forCreation, the name to create; else empty. extensionOut, when given and
// the result is not empty, receives the extension part of the name ("xmp",
// "XMP", or the image's suffix with ".xmp" or ".XMP").
QString file2xmp(const QString& imagePath, bool forCreation, unsigned flags, QString* extensionOut = nullptr);

// The existing sidecar of the image when it belongs to it (it parses and
// declares the image's extension, or none), else empty. extensionOut as for
// file2xmp, set even when the sidecar is then rejected.
QString belongingSidecar(const QString& imagePath, unsigned flags, QString* extensionOut = nullptr);

// The image paths that the image's existing sidecar declares it belongs to:
// the image's folder and base name with the declared extension in upper
// and then lower case; the image alone when the sidecar cannot be opened,
// does not parse or declares nothing; empty when there is no sidecar or it
// is too short to hold XMP.
QStringList sidecarOwners(const QString& imagePath, unsigned flags);

// The whole content of a sidecar, read-only; false when it cannot be
// opened.
bool readWholeSidecar(const QString& path, QByteArray& content);

// The image extension a parsed sidecar declares (photoshop:
// SidecarForExtension) into extension; false when it declares none. A value
// holding "/", "\\" or ".." names no file and counts as none.
bool sidecarDeclaredExtension(const KMO_XmpTree& sidecar, QString& extension);

// Whether a parsed sidecar belongs to the image: it declares no extension
// or the image's suffix, without regard to case.
bool sidecarBelongsTo(const KMO_XmpTree& sidecar, const QString& imagePath);
