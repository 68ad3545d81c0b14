#pragma once
// The URIs of the published namespaces that XMP values are read from and
// written to, as the toolkit predefines them. The application's own
// namespace and the "lr" namespace are in xmp_toolkit.h.
#include <exempi/xmpconsts.h>

// Prefix "xmp": rating, label, metadata date.
inline const char* const xmp_basic_namespace_uri = NS_XAP;
// Prefix "tiff": orientation.
inline const char* const tiff_xmp_namespace_uri = NS_TIFF;
// Prefix "dc": title and description.
inline const char* const dc_xmp_namespace_uri = NS_DC;
// Prefix "photoshop": urgency and the sidecar's image extension.
inline const char* const photoshop_xmp_namespace_uri = NS_PHOTOSHOP;
// Prefix "crs": the processing settings shared with other raw converters.
inline const char* const crs_xmp_namespace_uri = NS_CAMERA_RAW_SETTINGS;
// Prefix "exif": exposure values and GPS position.
inline const char* const exif_xmp_namespace_uri = NS_EXIF;
