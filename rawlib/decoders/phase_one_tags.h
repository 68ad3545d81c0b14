#pragma once
// The record tags of the Phase One calibration directory that the sensor
// corrections read.
namespace corvid_phase_one {

constexpr unsigned kDefects = 0x400;         // bad pixels and bad columns
constexpr unsigned kFlatFieldFloat = 0x401;  // float grid, one gain per cell
constexpr unsigned kFlatFieldPairs = 0x40B;  // 16-bit grid, gains of colours 0 and 2
constexpr unsigned kFlatField = 0x410;       // 16-bit grid, one gain per cell
constexpr unsigned kGainTable = 0x412;       // two-dimensional gains, one of several by selector
constexpr unsigned kFlatFieldOther = 0x416;  // as kFlatField
constexpr unsigned kSplitCurve = 0x419;      // polynomial of the columns from the split on
constexpr unsigned kCurve = 0x41A;           // polynomial of the whole image
constexpr unsigned kQuadrantGains = 0x41E;
constexpr unsigned kQuadrantLinearisation = 0x41F;
constexpr unsigned kQuadrantCurves = 0x431;  // combined quadrant curves

}  // namespace corvid_phase_one
