#pragma once
// Conversions between white-balance multipliers and a colour temperature
// (kelvin) with a tint, for a camera with a two-illuminant calibration.
// Tint is the signed distance from the Planckian locus in CIE 1960 (u, v)
// times 3000, positive towards green. No function returns a value that is
// not a number: out-of-range temperatures are clamped, and chromaticities
// that have no temperature give 0 K, tint 0.
#include <QVector>
#include <glm/mat3x3.hpp>

#include "processing/wb_calibration.h"

class CorvidData_wrapper;
class KMO_RawProcessor;

// The matrix for temperature T, interpolated in inverse temperature between
// CM1 (at and below CCT1) and CM2 (at and above CCT2).
glm::dmat3 CM1_and_CM2_to_IM(double T, const glm::dmat3& CM1, const glm::dmat3& CM2, double CCT1,
                             double CCT2);

// The Planckian locus (a cubic-spline approximation) for 1667..25000 K;
// x = y = 0 outside that range.
void CCT2xy(double T, double* x, double* y);
// The locus point of T moved by tint / 3000 along the locus normal. T is
// clamped to 1667..24999.99 K.
void CCT_and_Tint2xy(double T, double tint, double* x, double* y);
// Temperature and tint of a chromaticity; both 0 when either pointer is
// null (then nothing is written), or when the chromaticity has none.
void xy2CCT_and_Tint(double* T, double* tint, double x, double y);

// Three multipliers (the largest camera response gets 1) for a temperature
// and tint, with the camera's applied white balance divided out when it is
// given; empty without a usable calibration.
QVector<float> calcWBFromWBData(const wb_calibration_t& rec, int T, int tint, const QVector<float>& applied);
// ... for the processor's open file.
QVector<float> calcWBFromCCTandTint(KMO_RawProcessor* processor, int T, int tint);
// ... for a decoded file, with illuminant replacements and analog balance.
QVector<float> calcWBFromCCTandTint(int replace1, int replace2, CorvidData_wrapper* file, int T, int tint,
                                    const QVector<float>& analogBalance);
// The calibration of the processor's open file under the current settings.
wb_calibration_t processorWBData(KMO_RawProcessor* processor);
