#pragma once
// Reads one TIFF directory strip by strip or tile by tile and hands each
// piece to a processor that writes the bitmap: strips of integer samples in
// bands of rows converted on the processing threads while the next band is
// read, other strips row by row.
#include <QtGlobal>

#include <atomic>

#include "decode/tiff_processors.h"

// Whether the read buffer of one piece of the current directory, a tile or
// a strip row of the image `width` x `height`, may be made: a tile reaches
// past the image only as far as a tile grid pads it (each side at most the
// image's side rounded up to 16 samples, or 1024 samples for a small
// image), and no piece takes more bytes than `maxPixels` pixels of four
// 32-bit samples, the reader's budget. The readers ask before any pixel pass, libtiff's RGBA reader
// included, which makes a buffer of one whole tile as well: a few bytes of
// a hostile file can claim gigabytes there.
bool tiffPiecesFit(TIFF* tif, quint32 width, quint32 height, qint64 maxPixels);

// Whether the file is large enough for the pieces the current directory
// declares: each strip or tile takes at least one byte of it. A few hundred
// bytes can declare an image of hundreds of thousands of strips, which the
// readers, libtiff's RGBA reader included, would otherwise try one failed
// read and one error message at a time. The readers ask before any pixel
// pass.
bool tiffPiecesInFile(TIFF* tif);

// True when every piece was read and converted. The bitmap's geometry and
// memory are prepared by the caller and bound the reading; the caller has
// checked the pieces with tiffPiecesFit. Strip images stop with false before
// the next band or row once `run` is zero; tiled images are converted to the
// end.
bool GenericTIFFToRGBA(TIFF* tif, tiff_processor_t processor, std::atomic<int>& run, unaligned_data_t& bitmap,
                       const TIFF_Format_Info_t& format, const quint8* table, const LAB2RGB_data_t& conversion,
                       bool rgb32);
