#pragma once
// Merging the fields of an XMPData record into an XMP tree, group by group:
// a toolkit refusal skips the rest of its group, and the write goes on with
// the next group. Properties the mask does not select stay as they were.
#include <QString>

#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_data.h"

class KMO_XmpTree;

// The camera-raw process version index of a crs:ProcessVersion value (0 to
// 4), and the value written for an index (an index above 4 writes 11.0).
int processVersionIndex(double version);
double processVersionValue(int index);
// The photoshop:Urgency written for a label value 1 to 5; 0 for others.
int urgencyForLabel(int label);

// The camera-raw tone state the write starts from: the process version
// index and whether it is written, and the tone values of the base.
struct crs_tone_t {
  int index = 0;
  bool writeVersion = false;
  qint32 contrast = 0;  // older controls
  qint32 brightness = 0;
  qint32 contrast2012 = 0;  // 2012 controls
  qint32 whites2012 = 0;
  qint32 blacks2012 = 0;
};

// The tone state from the base tree; baseFound false means the write has no
// base, so the record's process version is taken and written.
crs_tone_t readCrsTone(const KMO_XmpTree& tree, bool baseFound, const XMPData& data, unsigned mask);

// The image's extension, xmp:MetadataDate and (for processing values)
// corvid:MetaDataDate; false when the toolkit refused any of them.
bool writeXMPDates(KMO_XmpTree& tree, const QString& imagePath, unsigned mask);

// Every field group the mask selects.
void writeXMPFields(KMO_XmpTree& tree, const XMPData& data, unsigned mask, const KMO_XMPWConfig& config,
                    crs_tone_t& tone);
