#pragma once
// The kernels of one-colour (monochrome) raw data: raw samples into gray
// levels and their codes, and gray levels into RGBA pixels through a 32-bit
// tone curve. The scalar arithmetic below is the definition; every vector
// variant gives exactly its values.
//   16-bit sample s, black b: v = s - b;
//   float sample f, scale k:  v = f x k - b (rounded after each step);
//   then v <= 0 or not a number -> 0, v > 65535 -> 65535.
//   code pixel = grey[trunc(v)] (the level's code in all four bytes).
#include <QRect>
#include <QtGlobal>

#include "processing/data_slice.h"
#include "processing/histogram.h"
#include "processing/kernels/slice_converters.h"

// Converts the samples of the outer rectangle `outer` (image coordinates,
// both ends included) into the one-float slice `levels` and the code slice
// `codes`, and counts in counter 0 of `bins` the code of every pixel of the
// inner rectangle `inner` (slice coordinates, both ends included, so the
// inner rectangles of a grid count every image pixel once). The 16-bit
// buffer is used when present, else the float buffer with `scale`.
void g2slice(const raw_source_t& src, const QRect& outer, data_slice_t* levels, data_slice_t* codes, float black,
             float scale, const QRect& inner, hist_t<4>* bins, const quint32* grey);

// Renders the gray levels of `levels` into the RGBA slice `out`: for the
// rows of `outer` and the first m = min(outer width, both sides) columns,
// out(x, y) = curve[trunc(level(x, y))], the level clamped to 0..65535.
// The plain variant writes nothing else.
void g2bwprocess(const QRect& outer, const data_slice_t* levels, data_slice_t* out, const quint32* curve);
// The AVX2 variant also repeats each row's last pixel into up to four
// following columns and the last row into up to four following rows
// (never past the slice's side), so that filtered texture reads at a
// slice's edge see the edge pixels.
void g2bwprocess_avx(const QRect& outer, const data_slice_t* levels, data_slice_t* out, const quint32* curve);
// The AVX2 variant when it may be used, else the plain one.
void g2bwprocess_map1(const QRect& outer, const data_slice_t* levels, data_slice_t* out, const quint32* curve);
