#pragma once
// The processing-settings sidecar: a text file named after the image's full
// path with ".rpps" appended, one key and value per line, through which an
// external raw converter takes this program's exposure and white balance.
// The program's own keys are updated, every other line is kept.
#include <QString>
#include <QStringList>

#include "xmp/xmp_data.h"

// The keys this program writes, in the order missing ones are added.
extern const QStringList kRppsKeys;

// The exposure difference log2(a / b) in EV; 0 when a or b is below 0.01.
double evDifference(float a, float b);

// Updates the image's sidecar (or makes it from `templatePath` when it has
// no readable one) with the exposure (XMPF_PROCESSING) and white balance
// (XMPF_WB) of data. suppressGreen2 makes the second green follow the
// first. The sidecar is replaced safely; one that cannot be written stays
// as it was, and the failure is logged. True when the sidecar was written.
bool writeRPPSData(const QString& imagePath, XMPData& data, unsigned mask, const QString& templatePath,
                   bool suppressGreen2);
