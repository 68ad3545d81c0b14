#pragma once
// The counting behind the exposure statistics: per colour channel the
// pixels below the under-exposure threshold, at or above the over-exposure
// level as shot, and at or above it once the exposure correction is
// applied, read from the raw processor's 256-code histogram; and the texts
// of counts and percentages the statistics table shows.
#include <QString>
#include <QVector>

#include "processing/histogram.h"

struct exposure_counts_t {
  int channelCount = 0;
  QString letters;  // the first four channel letters
  QVector<int> ueCodes, oeCodes, oeShiftedCodes;
  QVector<int> ueCounts, oeCounts, oeCorrCounts, totalCounts;
};

struct exposure_input_t {
  const hist_t<4>* histogram = nullptr;  // 256 records
  int nominalRange = -1;                  // white level minus black, -1 when unknown
  float saturation = 0;                   // saturation level above black
  bool bayer = false;                     // colour-filter code above 1000
  int channels = 0;
  QString letters;
  QVector<int> oeLevels;       // per channel over-exposure raw level
  int ueLevel = 0;             // under-exposure threshold as a raw level
  const qint32* codeTable = nullptr;  // 65536 entries: raw level to histogram code
  float evShift = 0;           // exposure correction in stops
};

// Counts the statistics. A positive correction divides the over-exposure
// level by 2^evShift before its code is looked up. A merged colour-filter
// image (3 channels "RGB..." with bayer set) counts its second green with
// the first green's thresholds and adds it to the green row.
exposure_counts_t countExposure(const exposure_input_t& in);

// "%1m", "%1k" or the plain count, rounded for the table.
QString statsCountText(float x);
// The percentage with `precision` decimals from 10 up, one more from 1,
// two more below that, and none when the value is below 0.01 (precision
// 0) or 0.001.
QString statsPercentText(int precision, float x);
// The blank filler columns of a view `viewWidth` pixels wide for `columns`
// value columns, each (charWidth + 1) x 11 (counts shown) or x 8 wide.
int statsExtraColumns(int columns, bool showCounts, int charWidth, int viewWidth);
