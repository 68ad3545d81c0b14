#pragma once
// Reads one TIFF directory strip row by strip row or tile by tile and hands
// each piece to a processor that writes the bitmap.
#include <QtGlobal>

#include <atomic>

#include "decode/tiff_processors.h"

// True when every piece was read and converted. The bitmap's geometry and
// memory are prepared by the caller and bound the reading. Strip images stop
// with false before the next row once `run` is zero; tiled images are
// converted to the end.
bool GenericTIFFToRGBA(TIFF* tif, tiff_processor_t processor, std::atomic<int>& run, unaligned_data_t& bitmap,
                       const TIFF_Format_Info_t& format, const quint8* table, const LAB2RGB_data_t& conversion,
                       bool rgb32);
