/*
 * Declares the functions that turn one slice of float samples either into pixels of an output
 * slice or into counts in a caller's histogram. The rendering half is reached through
 * processJob_map1, which tests the slice's type, its size and the output's type before it picks a
 * kernel by filter code, layout and colour count. The two variants of a kernel share one parameter
 * list, so a conditional expression can choose the function and the arguments are written once.
 * The histogram half takes the same wb, scale and matrix, but a rectangle of pixels to count in
 * place of lut, out and validSize.
 */
#pragma once
// The rendering and histogram kernels of sliced float data. Each exists as a
// plain variant (four-lane vectors, any x86-64 processor) and an AVX2
// variant (eight lanes), in files side by side; the dispatchers choose per
// call. Both variants give exactly the same output.
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include "processing/data_slice.h"
#include "processing/histogram.h"

using kmo_hist_bin_t = hist_t<3>;

// Rendering: four-float slices (three colours with the greens averaged, or
// four channels), every valid pixel.
void processFloat3SlicedData_SSE2(const data_slice_t& in, const float wb[4], float scale,
                                  const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                  const QSize& validSize);
// The dispatcher comes here in two cases: for filter codes below 1000, whatever the colour count,
// and for larger codes when D is 0, the slice is PIXEL_FLOAT4 and there are four colours.
// Three-colour data with a code below 1000 therefore runs through this kernel and not through the
// Float3 one.
void processFloat4SlicedData_SSE2(const data_slice_t& in, const float wb[4], float scale,
                                  const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                  const QSize& validSize);
// Call it only where kmo_isAVX2() holds, as the dispatcher does; another processor would stop at
// the first AVX2 instruction.
void processFloat3SlicedData_AVX_base(const data_slice_t& in, const float wb[4], float scale,
                                      const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                      const QSize& validSize);
// A pixel takes 16 bytes of input, so the caller must make sure that the slice is PIXEL_FLOAT4 and
// that validSize exceeds neither slice's side.
void processFloat4SlicedData_AVX_base(const data_slice_t& in, const float wb[4], float scale,
                                      const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                      const QSize& validSize);

// Rendering: four-float slices of the rotated layout, the diamond only.
void processFujiRFloat3SlicedData_SSE2(const data_slice_t& in, const float wb[4], float scale,
                                       const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                       const QSize& validSize, const QRect& tileRect, int D, int W);
// Chosen when D is not 0 and there are four colours. tileRect, D and W give the slice's place on
// the sensor, and blackenOutsideDiamond must get the same values, or its black area and the
// rendered run would not meet.
void processFujiRFloat4SlicedData_SSE2(const data_slice_t& in, const float wb[4], float scale,
                                       const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                       const QSize& validSize, const QRect& tileRect, int D, int W);
// Pixels beside the diamond keep old contents until the dispatcher fills them afterwards: with a
// width of 100 and a run of [20, 70), columns 0 to 19 and 70 to 99 turn black.
void processFujiRFloat3SlicedData_AVX_base(const data_slice_t& in, const float wb[4], float scale,
                                           const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                           const QSize& validSize, const QRect& tileRect, int D, int W);
void processFujiRFloat4SlicedData_AVX_base(const data_slice_t& in, const float wb[4], float scale,
                                           const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                           const QSize& validSize, const QRect& tileRect, int D, int W);

// Rendering: mosaic slices of the four 2x2 codes, one pixel per 2x2 cell;
// any other code or colour count writes nothing.
void processFloat1SlicedData_SSE2(quint32 filters, uint colours, const data_slice_t& in, const float wb[4],
                                  float scale, const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                  const QSize& validSize);
// The output needs half the input's side, rounded up: a valid width of 101 takes (101 + 1) / 2 =
// 51 output pixels.
void processFloat1SlicedData_AVX(quint32 filters, uint colours, const data_slice_t& in, const float wb[4],
                                 float scale, const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                 const QSize& validSize);

// Histograms: each adds to `bins` and returns the number of samples counted.
int calcHistFloat3SlicedData_SSE3(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                  float scale, const float matrix[3][4], const QRect& innerRect);
// Four-colour samples are counted in hist_t<3> bins too; the matrix, three rows of four, is what
// can take four channels to three values.
int calcHistFloat4SlicedData_SSE3(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                  float scale, const float matrix[3][4], const QRect& innerRect);
// As counts are added, the caller must zero the bins before the first slice; the results of
// several slices can then be summed to the number of samples.
int calcHistFloat3SlicedData_AVX_base(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                      float scale, const float matrix[3][4], const QRect& innerRect);
int calcHistFloat4SlicedData_AVX_base(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                      float scale, const float matrix[3][4], const QRect& innerRect);

// Needs tileRect, D and W besides innerRect, as the rotated rendering kernels do, because the
// slice alone does not tell where it lies on the sensor.
int calcFujiRHistFloat3SlicedData_SSE3(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                       float scale, const float matrix[3][4], const QRect& innerRect,
                                       const QRect& tileRect, int D, int W);
int calcFujiRHistFloat4SlicedData_SSE3(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                       float scale, const float matrix[3][4], const QRect& innerRect,
                                       const QRect& tileRect, int D, int W);
int calcFujiRHistFloat3SlicedData_AVX_base(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                           float scale, const float matrix[3][4], const QRect& innerRect,
                                           const QRect& tileRect, int D, int W);
int calcFujiRHistFloat4SlicedData_AVX_base(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                           float scale, const float matrix[3][4], const QRect& innerRect,
                                           const QRect& tileRect, int D, int W);

// The colour count is part of the name here, whereas the mosaic rendering kernel takes it as an
// argument, so the caller has to choose between the Color3 and Color4 functions.
int calcHistFloat1Color3SlicedData_SSE3_gw(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in,
                                           const float wb[4], float scale, const float matrix[3][4],
                                           const QRect& innerRect);
int calcHistFloat1Color4SlicedData_SSE3_gw(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in,
                                           const float wb[4], float scale, const float matrix[3][4],
                                           const QRect& innerRect);
int calcHistFloat1Color3SlicedData_AVX(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in,
                                       const float wb[4], float scale, const float matrix[3][4],
                                       const QRect& innerRect);
int calcHistFloat1Color4SlicedData_AVX(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in,
                                       const float wb[4], float scale, const float matrix[3][4],
                                       const QRect& innerRect);
