#pragma once
// Settings for the opening road's tests: the program's defaults of the keys
// the road reads, any of them replaced by a test.
#include <QHash>
#include <QString>

#include "browse/opening/base/kmo_settings_port.h"

namespace kmo::test {

class FakeSettings : public KMO_SettingsPort {
 public:
  FakeSettings() {
    values_ = {
        {"AllowRotationWOXMP", 0},  {"CMProfileForUntaggedJPEGS", 0}, {"CMWarnOnBadEmbeddedProfiles", 1},
        {"ColorManagement", 1},     {"DefaultFileView", 1},           {"DialogsFont", 0},
        {"DisableIntJpegIfExtJpeg", 1}, {"DNGAlwaysUseAnalogBalance", 0}, {"DNGMapZeroIlluminant1", 0},
        {"DNGMapZeroIlluminant2", 0}, {"DownsampleMode", 1},          {"ExpCorrFileOpen", 0},
        {"ExtraDebug", 0},          {"ForceRPPSCreate", 0},           {"ForceXMPCreate", 0},
        {"FPMode", 6},              {"GPUHalfBayer", 0},              {"GpuMemoryUsage", 2},
        {"GPUParallelUpload", 1},   {"GPUProcessing2", 0},            {"ImageZoomNextFile", 0},
        {"OEUEOnGPU", 1},           {"ResampleAdvancedLimit", 1},     {"ResampleMode", 1},
        {"ToneCurveNextFile", 0},   {"ToneCurveType", 4},             {"UseAdobeBLE", 1},
        {"UseAdobeXMPExposureWB", 1}, {"UseHalfFloat", 1},            {"UseXMP", 1},
        {"WindowRefreshMode", 1},   {"WriteRPPS", 0},                 {"XMPProcessingDataSource", 0},
        {"XMPReadonly", 0},
    };
  }
  int intSetting(const char* key) const override { return values_.value(QString::fromLatin1(key), 0); }
  void set(const QString& key, int value) { values_[key] = value; }

 private:
  QHash<QString, int> values_;
};

}  // namespace kmo::test
