#pragma once
// The EXIF a raw file's JPEG preview carries.
#include "exif/exif_info.h"

class CorvidData_wrapper;

// The EXIF of the raw file's JPEG preview. It sits in the preview's header,
// before the image data: the first bytes are read and parsed when they hold
// a whole JPEG header, so that a camera-sized preview is not loaded only for
// its EXIF. A preview whose header is longer, or that does not begin as a
// JPEG, is loaded whole and read as the decoder gives it.
EXIFInfo kmo_rawPreviewExif(CorvidData_wrapper* raw);
