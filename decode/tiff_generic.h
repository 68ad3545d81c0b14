#pragma once
// Reads one TIFF directory strip by strip or tile by tile and hands each
// piece to a processor that writes the bitmap: strips of integer samples in
// bands of rows converted on the processing threads while the next band is
// read, other strips row by row.
#include <QtGlobal>

#include <atomic>

#include "decode/tiff_processors.h"

// True when every piece was read and converted. The bitmap's geometry and
// memory are prepared by the caller and bound the reading. Strip images stop
// with false before the next band or row once `run` is zero; tiled images
// are converted to the end.
bool GenericTIFFToRGBA(TIFF* tif, tiff_processor_t processor, std::atomic<int>& run, unaligned_data_t& bitmap,
                       const TIFF_Format_Info_t& format, const quint8* table, const LAB2RGB_data_t& conversion,
                       bool rgb32);
