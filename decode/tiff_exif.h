#pragma once
// The Exif sub-directory of a TIFF directory, read by libtiff, into the
// system's EXIF record.
#include <tiffio.h>

class EXIFInfo;

// Adds every tag of the current directory's Exif sub-directory to the
// record (without clearing it first): integers as one SLONG entry, reals as
// one DOUBLE entry, fixed-length texts as text; variable-length texts are
// not copied. Leaves the Exif sub-directory current; nothing happens without
// an Exif pointer.
void tiff2exif(TIFF* tif, EXIFInfo& exif);
