/*
 * Turns the record's fields into XMP properties, with the mask deciding which groups run.
 * readCrsTone comes first and takes the process version and tone values from the base tree;
 * writeXMPFields later updates that state and writes from it. An index of 2 or more means the 2012
 * tone controls, a lower one the older controls, and writing the camera-raw exposure with one set
 * removes the other. Helpers stop at their first refusal, and changes made before it stay in the
 * tree.
 */
#include "xmp/xmp_write_fields.h"

#include <QFileInfo>

#include <cmath>

#include "xmp/xmp_dates.h"
#include "xmp/xmp_namespaces.h"
#include "xmp/xmp_toolkit.h"
#include "xmp/xmp_tree.h"

namespace {

const char* const XMP = xmp_basic_namespace_uri;
const char* const CRS = crs_xmp_namespace_uri;
const char* const PS = photoshop_xmp_namespace_uri;

// Exposures below this mean that there is none.
constexpr float kExposureMinimal = -12.0f;
// corvid:Version written with processing values.
constexpr int kOwnVersion = 20009;

// The position is the process version index. processVersionIndex must map each value back to its
// own position, so the table and its limits change together.
constexpr double kProcessVersionValues[] = {5.0, 5.7, 6.7, 10.0, 11.0};

// An integer property of the base; absent or unreadable counts as 0.
qint32 baseInt(const KMO_XmpTree& tree, const char* name) {
  int32_t value = 0;
  return tree.getInt(CRS, name, value) == xmp_get_t::found ? value : 0;
}

// An absent name does not stop the loop, but a refusal does, and the names before it stay deleted.
bool deleteAll(KMO_XmpTree& tree, const char* ns, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (!tree.deleteProperty(ns, name)) return false;
  return true;
}

// Removes every item of an ordered array, last first; an absent array has none.
bool clearArray(KMO_XmpTree& tree, const char* ns, const char* name) {
  int count = 0;
  if (tree.countArrayItems(ns, name, count) == xmp_get_t::failed) return false;
  // Deleting an item moves the later ones down, so going backwards keeps the remaining numbers
  // valid.
  for (int i = count; i >= 1; --i)
    if (!tree.deleteArrayItem(ns, name, i)) return false;
  return true;
}

bool writeOrientation(KMO_XmpTree& tree, const XMPData& data) {
  return tree.setInt(tiff_xmp_namespace_uri, "Orientation", data.orientation);
}

// The rating on the percent scale that some programs write beside
// xmp:Rating and some readers prefer: stars 1 to 5 as 1, 25, 50, 75 and
// 99, as those programs map them; none and rejected as 0.
const char* const kPercentRatingNamespace = "http://ns.microsoft.com/photo/1.0/";

int32_t percentRating(int stars) {
  static const int32_t percent[] = {0, 1, 25, 50, 75, 99};
  return stars >= 1 && stars <= 5 ? percent[stars] : 0;
}

bool writeRating(KMO_XmpTree& tree, const XMPData& data) {
  // A packet that carries the percent rating (the JPEG's own XMP a sidecar
  // started from, say) keeps it the same rating, so no reader sees another.
  const bool percent = tree.has(kPercentRatingNamespace, "Rating");
  // A rating of -1 is still written, with a percent rating of 0 beside it; only lower values
  // remove the properties.
  if (data.rating < -1)
    return tree.deleteProperty(XMP, "Rating") &&
           (!percent || tree.deleteProperty(kPercentRatingNamespace, "Rating"));
  return tree.setInt(XMP, "Rating", data.rating) &&
         (!percent || tree.setInt(kPercentRatingNamespace, "Rating", percentRating(data.rating)));
}

// Values of -2 and below, and 6, leave the urgency in the tree alone. 1 to 5 are mapped, so 2
// writes 7, and the rest, such as 0 or -1, delete it.
bool writeUrgency(KMO_XmpTree& tree, int u) {
  if (u <= -2 || u == 6) return true;
  if (u >= 1 && u <= 5) return tree.setInt(PS, "Urgency", urgencyForLabel(u));
  return tree.deleteProperty(PS, "Urgency");
}

bool writeLabel(KMO_XmpTree& tree, const XMPData& data, unsigned mask, const KMO_XMPWConfig& config) {
  bool ok;
  // A selected, non-empty label text wins over the label number. Label 0 deletes the property
  // unless the custom no-label flag gives it a text. When neither source applies, the urgency is
  // left alone too.
  if ((mask & XMPF_LABEL_TEXT) && !data.labelText.isEmpty())
    ok = tree.setText(XMP, "Label", data.labelText);
  else if ((mask & XMPF_LABEL) && data.label >= 0)
    ok = (data.label > 0 || (config.flags & XMPW_CUSTOM_NO_LABEL))
             ? tree.setText(XMP, "Label", config.valueToLabel(data.label))
             : tree.deleteProperty(XMP, "Label");
  else
    return true;
  return ok && writeUrgency(tree, data.urgencyLabel);
}

bool writeOwnSettings(KMO_XmpTree& tree, const KMO_XMPWConfig& config) {
  if (!tree.setInt(kmo_xmp_namespace_uri, "Version", kOwnVersion)) return false;
  // Empty settings delete the property, so that settings from an earlier write do not stay beside
  // the new version number.
  if (config.settingsString.isEmpty()) return tree.deleteProperty(kmo_xmp_namespace_uri, "KMOS");
  return tree.setText(kmo_xmp_namespace_uri, "KMOS", config.settingsString);
}

bool writeLinearCurve(KMO_XmpTree& tree) {
  // The old points must go before the two end points are appended, or the line would be added to
  // the end of the previous curve.
  if (!tree.setText(CRS, "ToneCurveName", QStringLiteral("Linear")) || !tree.setInt(CRS, "Shadows", 0) ||
      !clearArray(tree, CRS, "ToneCurve") ||
      !tree.appendArrayItem(CRS, "ToneCurve", XMP_PROP_ARRAY_IS_ORDERED, QStringLiteral("0, 0")) ||
      !tree.appendArrayItem(CRS, "ToneCurve", XMP_PROP_ARRAY_IS_ORDERED, QStringLiteral("255, 255")))
    return false;
  for (const char* name : {"ToneCurvePV2012", "ToneCurvePV2012Red", "ToneCurvePV2012Green", "ToneCurvePV2012Blue"})
    if (!clearArray(tree, CRS, name)) return false;
  return tree.deleteProperty(CRS, "ToneCurveName2012");
}

bool write2012Tone(KMO_XmpTree& tree, const crs_tone_t& tone) {
  return tree.setInt(CRS, "Contrast2012", tone.contrast2012) && tree.setInt(CRS, "Whites2012", tone.whites2012) &&
         tree.setInt(CRS, "Blacks2012", tone.blacks2012);
}

// Two decimals, cut toward zero.
double crsExposureValue(float exposure) { return std::trunc(exposure * 100.0f) / 100.0f; }

bool writeCrsExposure(KMO_XmpTree& tree, const XMPData& data, const crs_tone_t& tone) {
  // 1.239 is stored as 1.23 and -1.239 as -1.23.
  const double e = crsExposureValue(data.crsExposure);
  // The other set is deleted last, once every new value was accepted, so a refusal on the way
  // leaves the old controls in place.
  if (tone.index >= 2)
    return tree.setReal(CRS, "Exposure2012", e) && write2012Tone(tree, tone) &&
           deleteAll(tree, CRS, {"Contrast", "Brightness", "Exposure"});
  return tree.setInt(CRS, "Contrast", tone.contrast) && tree.setInt(CRS, "Brightness", tone.brightness) &&
         tree.setReal(CRS, "Exposure", e) &&
         deleteAll(tree, CRS, {"Exposure2012", "Contrast2012", "Whites2012", "Blacks2012"});
}

bool writeWhiteBalance(KMO_XmpTree& tree, const XMPData& data, unsigned mask) {
  // Appending only adds items, so the old coefficients are cleared first.
  if (!clearArray(tree, kmo_xmp_namespace_uri, "WBCoeffs")) return false;
  for (float c : data.wbCoeffs)
    if (!tree.appendArrayItem(kmo_xmp_namespace_uri, "WBCoeffs", XMP_PROP_ARRAY_IS_ORDERED,
                              QString::number(c, 'f', 5)))
      return false;
  // Temperatures from 1667 to 25000 are written, both ends included. Outside that range the
  // coefficients still count as success, and the tree's Temperature and Tint stay as they were.
  if (!(mask & XMPF_CRS) || data.temperature < 1667 || data.temperature > 25000) return true;
  return tree.setInt(CRS, "Temperature", data.temperature) && tree.setInt(CRS, "Tint", data.tint);
}

}  // namespace

int processVersionIndex(double version) {
  // The limits lie slightly below the table's values, so a version read as 6.699 still gives 2.
  // Versions between two entries take the lower one: 8.0 also gives 2.
  if (version >= 10.99) return 4;
  if (version >= 9.9) return 3;
  if (version >= 6.69) return 2;
  if (version >= 5.69) return 1;
  return 0;
}

// The index is clamped at both ends, so a negative one gives 5.0.
double processVersionValue(int index) { return kProcessVersionValues[qBound(0, index, 4)]; }

int urgencyForLabel(int label) {
  // Entry 0 is a filler that lets the label serve as the index.
  static const int urgency[] = {0, 1, 7, 2, 3, 5};
  return label >= 1 && label <= 5 ? urgency[label] : 0;
}

crs_tone_t readCrsTone(const KMO_XmpTree& tree, bool baseFound, const XMPData& data, unsigned mask) {
  crs_tone_t tone;
  double version = 0.0;
  // With no base, or no readable version in it, the tone values all stay 0 and the record's
  // version is marked for writing.
  if (!baseFound || tree.getReal(CRS, "ProcessVersion", version) != xmp_get_t::found) {
    tone.index = data.processVersion;
    tone.writeVersion = true;
    return tone;
  }
  tone.index = processVersionIndex(version);
  if (tone.index >= 2) {
    tone.contrast2012 = baseInt(tree, "Contrast2012");
    tone.whites2012 = baseInt(tree, "Whites2012");
    tone.blacks2012 = baseInt(tree, "Blacks2012");
  } else {
    tone.contrast = baseInt(tree, "Contrast");
    tone.brightness = baseInt(tree, "Brightness");
  }
  // The tone values above were read for the base's version. If the index crosses between the older
  // and the 2012 controls here, the newly chosen set stays at 0: a base of 6.7 with a record index
  // of 1 leaves contrast and brightness at 0.
  if ((mask & XMPF_LINEAR_CURVE) && tone.index != data.processVersion) {
    tone.index = data.processVersion;
    tone.writeVersion = true;
  }
  return tone;
}

bool writeXMPDates(KMO_XmpTree& tree, const QString& imagePath, unsigned mask) {
  // Taken once, so both metadata dates carry the same time.
  const XmpDateTime now = xmpCurrentDateTime();
  return tree.setText(PS, "SidecarForExtension", QFileInfo(imagePath).suffix().toUpper()) &&
         tree.setDate(XMP, "MetadataDate", now) &&
         (!(mask & (XMPF_PROCESSING | XMPF_WB)) || tree.setDate(kmo_xmp_namespace_uri, "MetaDataDate", now));
}

void writeXMPFields(KMO_XmpTree& tree, const XMPData& data, unsigned mask, const KMO_XMPWConfig& config,
                    crs_tone_t& tone) {
  if ((mask & XMPF_ORIENTATION) && data.orientation > 0) writeOrientation(tree, data);
  if (mask & XMPF_RATING) writeRating(tree, data);
  writeLabel(tree, data, mask, config);
  if (mask & XMPF_TITLE) tree.setLocalizedText(dc_xmp_namespace_uri, "title", "", "x-default", data.title);
  if (mask & XMPF_DESCRIPTION)
    tree.setLocalizedText(dc_xmp_namespace_uri, "description", "", "x-default", data.description);
  if (mask & (XMPF_PROCESSING | XMPF_WB | XMPF_CONTRAST)) writeOwnSettings(tree, config);
  if (mask & XMPF_CONTRAST) tree.setInt(kmo_xmp_namespace_uri, "Contrast", data.contrast);
  // A version kept from the base is not written again, and a negative index writes none.
  if ((mask & XMPF_CRS) && tone.index >= 0 && tone.writeVersion)
    tree.setReal(CRS, "ProcessVersion", processVersionValue(tone.index));
  if (mask & XMPF_LINEAR_CURVE) writeLinearCurve(tree);
  // Must come before the tone writers below, which take their values from tone and not from the
  // record. Whites2012 is not replaced and keeps the value readCrsTone found.
  if (tone.index >= 2 && (mask & XMPF_CRS_TONE)) {
    tone.contrast2012 = data.contrast2012;
    tone.blacks2012 = data.blacks2012;
  }
  if ((mask & XMPF_PROCESSING) && data.exposure >= kExposureMinimal)
    tree.setReal(kmo_xmp_namespace_uri, "Exposure", data.exposure);
  // The exposure needs both the mask bit and a value of at least -12; -12 itself is written.
  const bool crsExposure = data.crsExposure >= kExposureMinimal && (mask & XMPF_CRS);
  const bool crsExposureWritten = crsExposure && writeCrsExposure(tree, data, tone);
  // writeCrsExposure has already written the 2012 tone when it succeeded. This covers a tone
  // change without an exposure, or one whose exposure was refused, and drops the older controls
  // only after the new ones were accepted.
  if (!crsExposureWritten && tone.index >= 2 && (mask & XMPF_CRS_TONE))
    if (write2012Tone(tree, tone)) deleteAll(tree, CRS, {"Contrast", "Brightness"});
  if (mask & XMPF_WB) writeWhiteBalance(tree, data, mask);
}
