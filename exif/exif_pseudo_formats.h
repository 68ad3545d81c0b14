#pragma once
// Number formats and helpers of the pseudo tags. Each format works on the
// absolute value of the single-precision number and prints the signed one.
#include <initializer_list>

#include <QString>

#include "exif/exif_info.h"

// An f-number: 0 decimals under 0.05, 2 under 1, otherwise 1 when the
// fractional part lies in 0.05 to 0.95, else 0.
QString mkAperture(float value);
// A focal length or an f-number beside one: the rule of mkAperture.
QString focalNumberText(float value);
// An aperture of a lens range: 0 decimals under 0.1, 2 under 1, from 1 to
// under 10 one decimal when the fractional part lies in 0.1 to 0.9, else 0.
QString lensApertureText(float value);
// The four reals of LensSpecification or DNGLensInfo as "24-70mm f/2.8";
// empty unless the tag is real with at least four values.
QString lensSpecificationText(const EXIF_Table& table, qint32 key);
// The lens description of identified ranges: "50mm f/1.4", "24-70mm f/2.8",
// "18-55mm f/3.5-5.6", "Unknown" for maxFocal -99, empty without usable
// ranges; an extender factor over 1.1 adds " +1.4x".
QString lensDescriptionText(float minFocal, float maxFocal, float maxApMin, float maxApMax, float extender);

// Sets target to the first usable source: a text of two or more characters,
// a real over 0 (mkAperture), an integer; leaves it unset when none is.
void setFirstUsableTag(EXIFInfo& record, qint32 target, std::initializer_list<qint32> sources);
