#pragma once
// Converters from one rectangle of TIFF samples into the 32-bit pixels of a
// bitmap, one per family of photometric interpretation, and their row
// kernels.
//
// Pixels are words in the machine's byte order: RGBA8888 holds bytes red,
// green, blue, 255 in memory, RGB32 blue, green, red, 255 (little-endian).
#include <QtGlobal>

#include "decode/tiff_format.h"
#include "processing/base/lab2rgb_data.h"

struct unaligned_data_t;

// Converts the source rectangle whose first pixel lands at bitmap column x,
// row y; source row i starts i * stride samples after src. Writes only the
// columns below the bitmap's width and the rows above its height. src holds
// floats for sample format 3 (already clamped), else 8- or 16-bit integers
// in the machine's order. Returns nonzero on success, zero when the layout
// is not handled.
using tiff_processor_t = int (*)(const void* src, const TIFF_Format_Info_t& format, const quint8* table,
                                 const LAB2RGB_data_t& conversion, bool rgb32, unaligned_data_t& bitmap, int x,
                                 int y, int width, int height, int stride);

int gray_tiff_processor(const void* src, const TIFF_Format_Info_t& format, const quint8* table,
                        const LAB2RGB_data_t& conversion, bool rgb32, unaligned_data_t& bitmap, int x, int y,
                        int width, int height, int stride);
int cmyk_tiff_processor(const void* src, const TIFF_Format_Info_t& format, const quint8* table,
                        const LAB2RGB_data_t& conversion, bool rgb32, unaligned_data_t& bitmap, int x, int y,
                        int width, int height, int stride);
int rgb_tiff_processor(const void* src, const TIFF_Format_Info_t& format, const quint8* table,
                       const LAB2RGB_data_t& conversion, bool rgb32, unaligned_data_t& bitmap, int x, int y,
                       int width, int height, int stride);
int lab_tiff_processor(const void* src, const TIFF_Format_Info_t& format, const quint8* table,
                       const LAB2RGB_data_t& conversion, bool rgb32, unaligned_data_t& bitmap, int x, int y,
                       int width, int height, int stride);

// Row kernels: n pixels taken spp samples apart.
void RGBFloatToRGBA_RGBA8888(const float* src, int spp, int n, const quint8* table, quint32* dst);
void RGBFloatToRGBA_RGB32(const float* src, int spp, int n, const quint8* table, quint32* dst);
// 8-bit samples when `sixteen` is false, else 16-bit samples (their high byte).
void RGBIntToRGBA_RGBA8888(const void* src, bool sixteen, int spp, int n, quint32* dst);
void RGBIntToRGBA_RGB32(const void* src, bool sixteen, int spp, int n, quint32* dst);
// CIE L*a*b* rows through the conversion record and the 1024-entry output table.
void lab2rgb_sse_rgba8888(const quint8* src, int spp, int n, const LAB2RGB_data_t& c, const quint8* table,
                          quint32* dst);
void lab2rgb_sse_rgb32(const quint8* src, int spp, int n, const LAB2RGB_data_t& c, const quint8* table,
                       quint32* dst);
void lab2rgb16_sse_rgba8888(const quint16* src, int spp, int n, const LAB2RGB_data_t& c, const quint8* table,
                            quint32* dst);
void lab2rgb16_sse_rgb32(const quint16* src, int spp, int n, const LAB2RGB_data_t& c, const quint8* table,
                         quint32* dst);
