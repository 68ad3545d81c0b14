#pragma once
// The texts the bottom bar and the thumbnail grid's title bar show for the
// open file: the rotation indicator, the load time, the grid's file counts
// and the image size. Pure functions of their inputs.
#include <QString>
#include <QtGlobal>

struct kmo_indicator_text_t {
  QString text;
  QString toolTip;
};

// The rotation indicator: "---" in batch mode; an orientation code 1..9 as
// its angle with "F" when mirrored, else the degree sign; any other value
// as degrees clamped to 0..360.
kmo_indicator_text_t kmo_rotationIndicatorText(int angle, bool batch);

// "%1s" with three decimals for a time above 0 ms, empty for 0. A negative
// time leaves the label as it is: `changes` is then false.
QString kmo_loadTimeText(float milliseconds, bool* changes);

// The counts of the grid's title bar: empty without files, else the total
// with what is shown and selected.
QString kmo_gridTitleCounts(int shown, int total, int selected);

// "WxH" of an image with `pixels` pixels; empty below 1 pixel. The raw data
// (index 0) puts the larger side first; other images are multiplied by
// their scale factor when it differs from 1 by 0.03 or more.
QString kmo_imageSizeText(int imageIndex, int width, int height, qint64 pixels, float scale);
