#pragma once
// The GPU Processing page (section 19): resampling, downsampling, GPU
// memory, focus peaking and the compatibility settings, with the choices the
// graphics and the display shaders allow.
#include <QList>
#include <QString>
#include <functional>

#include "prefs/pages/kmo_prefs_page.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

class KMO_PrefsPageGpuProcessing : public KMO_PrefsPage {
 public:
  explicit KMO_PrefsPageGpuProcessing(KMO_Prefs_Dialog& dialog) : KMO_PrefsPage(dialog) {}
  void build() override;
  void built() override {
    bicubicSelected();
    gpuMemoryChanged();
  }
  void loaded() override { applyShaderCaps(); }
  void opening() override { adjustGPUCompatibilitySettings(); }

  // GPU Processing (section 19).
  QComboBox* comboResampleMode = nullptr;
  QComboBox* comboDownsampleMode = nullptr;
  QComboBox* comboGpuMemoryUsage = nullptr;
  QSpinBox* sbResampleAdvancedLimit = nullptr;
  QCheckBox* cbFPEdges = nullptr;
  QComboBox* comboFPEdgeColor = nullptr;
  QCheckBox* cbFPDetails = nullptr;
  QComboBox* comboFPDetailColor = nullptr;
  QCheckBox* cbFPBoth = nullptr;
  QDoubleSpinBox* dsbFocusPeakOpacity = nullptr;
  QComboBox* comboWindowRefresh = nullptr;
  QLabel* labelParallelUpload = nullptr;
  QComboBox* comboParallelUpload = nullptr;
  QLabel* labelGPUProcessing = nullptr;
  QComboBox* comboGPUProcessing = nullptr;
  QCheckBox* cbGPUHalfBayer = nullptr;
  QCheckBox* cbSaveCompiledShaders = nullptr;
  QCheckBox* cbSyncUpload = nullptr;
  QCheckBox* cbExitOnSleep = nullptr;
  QCheckBox* cbGPUCompatibilityOverride = nullptr;
  // Shows only the GPU controls the context can serve: the compiled-program
  // cache with program binaries, parallel upload on desktop OpenGL, raw
  // processing on the GPU and its demosaic with float textures.
  void setGraphicsFeatures(bool programBinaries, bool desktopGL, bool floatTextures);
  // Whether the graphics are known to be unsuitable; tests put their own
  // answer here (given the renderer description), else the device and
  // model lists decide.
  std::function<bool(const QString&)> unsuitableGraphicsCheck;
  bool unsuitableGraphics() const;
  void GPUProcessingChanged();
  // The enablers the dialog runs once built, after loading and at each opening.
  void bicubicSelected();
  void gpuMemoryChanged();
  void adjustGPUCompatibilitySettings();
  void applyShaderCaps();
};
