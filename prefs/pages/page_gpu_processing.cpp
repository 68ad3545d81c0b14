// The GPU Processing page (section 19): resampling, downsampling, GPU
// memory, focus peaking and the compatibility settings, with the choices the
// graphics and the display shaders allow.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>

#include "app/base/graphics_checks.h"
#include "app/base/platform_model.h"
#include "prefs/base/gpu_processing_rules.h"
#include "prefs/pages/page_gpu_processing.h"

#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_colour_management.h"
#include "prefs/pages/page_controls.h"
#include "prefs/pages/page_image_display.h"
#include "vocab/pref_keys.h"

namespace gpr = gpu_processing_rules;

namespace {

// This number picks both the page widget and its grid out of the dialog's two lists, so build()
// needs the dialog to have filled both up to index 19.
constexpr int gpuSection = 19;

// Both colour combos are filled from this list, so a given row means the same colour for edges and
// for details. Reordering it changes what a row number stands for in both.
const QStringList peakingColours = {"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "White"};

// N is deduced from the array, so the rules' array, not the combo's row count, decides how many
// rows are asked about. Adding a row to a combo therefore also means widening its array in
// gpu_choices_t.
template <std::size_t N>
void readOffered(const QComboBox* combo, std::array<bool, N>& offered) {
  for (std::size_t i = 0; i < N; ++i) offered[i] = kmo_combo_offered(combo, int(i));
}

template <std::size_t N>
void writeOffered(QComboBox* combo, const std::array<bool, N>& offered) {
  // Rows whose state already matches are left alone, so writing back an unchanged set of choices
  // touches no combo.
  for (std::size_t i = 0; i < N; ++i)
    if (offered[i] != kmo_combo_offered(combo, int(i))) kmo_combo_offer(combo, int(i), offered[i]);
}

// Takes a snapshot the rules can change without touching a widget; setGpuChoices writes it back.
// Which rows are offered is read from the combos because the page keeps no copy of it in a field.
gpr::gpu_choices_t gpuChoices(const KMO_PrefsPageGpuProcessing& d) {
  gpr::gpu_choices_t c;
  c.resample = d.comboResampleMode->currentIndex();
  c.downsample = d.comboDownsampleMode->currentIndex();
  c.memory = d.comboGpuMemoryUsage->currentIndex();
  readOffered(d.comboResampleMode, c.resampleOffered);
  readOffered(d.comboDownsampleMode, c.downsampleOffered);
  readOffered(d.comboGpuMemoryUsage, c.memoryOffered);
  return c;
}

// The rules have already followed every index they move (a new resampling
// method limits downsampling at once), so the combo boxes take the result
// silently; a moved memory use then sets the controls that depend on it.
void setGpuChoices(KMO_PrefsPageGpuProcessing& d, const gpr::gpu_choices_t& c) {
  // This must be worked out before the loop. Afterwards the combo already holds c.memory, the
  // comparison would come out equal, and the controls that hang on memory use would keep their old
  // state.
  const bool memoryMoved = d.comboGpuMemoryUsage->currentIndex() != c.memory;
  const std::pair<QComboBox*, int> indices[] = {{d.comboResampleMode, c.resample},
                                                {d.comboDownsampleMode, c.downsample},
                                                {d.comboGpuMemoryUsage, c.memory}};
  for (const auto& [combo, index] : indices) {
    if (combo->currentIndex() == index) continue;
    // The blocker lives for one pass of the loop, so signals are off just for this one combo and
    // come back before the next. Without it, setCurrentIndex would start bicubicSelected while the
    // other combos still hold their old rows.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
  }
  writeOffered(d.comboResampleMode, c.resampleOffered);
  writeOffered(d.comboDownsampleMode, c.downsampleOffered);
  writeOffered(d.comboGpuMemoryUsage, c.memoryOffered);
  if (memoryMoved) d.gpuMemoryChanged();
}

}  // namespace

// A check set in unsuitableGraphicsCheck replaces both lists instead of adding to them. Without
// one, either list is enough to condemn the graphics, and the model id is not asked for when the
// renderer name has already matched.
bool KMO_PrefsPageGpuProcessing::unsuitableGraphics() const {
  if (unsuitableGraphicsCheck) return unsuitableGraphicsCheck(dialog.rendererName());
  return badGPUDescription(dialog.rendererName()) || badGraphicsModelId(platformModelId());
}

// Creates the controls, lays them out, connects them and then binds them to their keys. The page's
// other methods use the control pointers without a null test, so this has to run before them.
void KMO_PrefsPageGpuProcessing::build() {
  QWidget* page = dialog.pages.at(gpuSection);
  QGridLayout* grid = dialog.pageLayouts.at(gpuSection);

  // The rules receive the row numbers of these first three combos, so the order of the items
  // carries meaning. Inserting a row in the middle would shift what the rules see.
  comboResampleMode = prefsCombo(page, {tr("No resampling"), tr("Bilinear"), tr("Bicubic")});
  comboDownsampleMode = prefsCombo(page, {tr("None"), tr("Generate low resolution previews"),
                                          tr("Suppress downsampling artefacts"), tr("Area resize")});
  comboGpuMemoryUsage =
      prefsCombo(page, {tr("Minimal possible"), tr("Minimal+: keep GPU resources for reuse"),
                        tr("Optimal: allow parallel data upload"), tr("Maximal: keep all image renderings")});
  sbResampleAdvancedLimit = prefsSpin(page, 2, 999, 20, QStringLiteral(" Mpix"));
  grid->addWidget(new QLabel(tr("Image resampling method:"), page), 2, 0);
  grid->addWidget(comboResampleMode, 2, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Downsampling:"), page), 3, 0);
  grid->addWidget(comboDownsampleMode, 3, 1, 1, 2);
  grid->addWidget(new QLabel(tr("GPU memory usage:"), page), 4, 0);
  grid->addWidget(comboGpuMemoryUsage, 4, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Switch to fast resampling for images larger then:"), page), 5, 0, 1, 2);
  grid->addWidget(sbResampleAdvancedLimit, 5, 2);

  auto* peaking = new QGroupBox(tr("Focus Peaking"), page);
  auto* pg = new QGridLayout(peaking);
  cbFPEdges = new QCheckBox(tr("High contrast edges"), peaking);
  comboFPEdgeColor = prefsCombo(peaking, peakingColours);
  cbFPDetails = new QCheckBox(tr("Fine details"), peaking);
  comboFPDetailColor = prefsCombo(peaking, peakingColours);
  cbFPBoth = new QCheckBox(tr("Both filters"), peaking);
  dsbFocusPeakOpacity = prefsDoubleSpin(peaking, 0, 1.0, 0.05, 2);
  pg->addWidget(cbFPEdges, 0, 0, 1, 2);
  pg->addWidget(new QLabel(tr("Edges display color"), peaking), 0, 2);
  pg->addWidget(comboFPEdgeColor, 0, 4);
  pg->addWidget(cbFPDetails, 1, 0, 1, 2);
  pg->addWidget(new QLabel(tr("Details display color"), peaking), 1, 2);
  pg->addWidget(comboFPDetailColor, 1, 4);
  pg->addWidget(cbFPBoth, 2, 0, 1, 2);
  pg->addWidget(new QLabel(tr("Focus Peaking opacity"), peaking), 2, 2);
  pg->addWidget(dsbFocusPeakOpacity, 2, 4);
  grid->addWidget(peaking, 6, 0, 1, 5);

  auto* compat = new QGroupBox(tr("GPU compatibility settings"), page);
  auto* cg = new QGridLayout(compat);
  comboWindowRefresh = prefsCombo(compat, {tr("None"), tr("Normal"), tr("Slight window resize")});
  labelParallelUpload = new QLabel(tr("Parallel GPU data upload:"), compat);
  comboParallelUpload = prefsCombo(compat, {tr("None"), tr("RAW GPU Processing"), tr("Always")});
  labelGPUProcessing = new QLabel(tr("Process RAW data on GPU:"), compat);
  comboGPUProcessing = prefsCombo(compat, {tr("None"), tr("Bayer RAW only"), tr("All RAW files")});
  cbGPUHalfBayer = new QCheckBox(tr("Use faster (but lower quality) RGB bayer demosaic"), compat);
  cbSaveCompiledShaders = new QCheckBox(tr("Store compiled GPU programs (shaders)"), compat);
  cbSyncUpload = new QCheckBox(tr("Synchronous GPU operations"), compat);
  cbExitOnSleep = new QCheckBox(tr("Exit program on OS Sleep/Suspend"), compat);
  cbGPUCompatibilityOverride = new QCheckBox(tr("Override not compatible GPU detection"), compat);
  cg->addWidget(new QLabel(tr("Refresh window after image changed:"), compat), 0, 0);
  cg->addWidget(comboWindowRefresh, 0, 1);
  cg->addWidget(labelParallelUpload, 1, 0);
  cg->addWidget(comboParallelUpload, 1, 1);
  cg->addWidget(labelGPUProcessing, 2, 0);
  cg->addWidget(comboGPUProcessing, 2, 1);
  // The combos take rows 0 to 2 of this grid. The five boxes go to rows 4 to 8 in the order of the
  // list below, so moving a box means moving its name there.
  int row = 4;
  for (QCheckBox* box :
       {cbGPUHalfBayer, cbSaveCompiledShaders, cbSyncUpload, cbExitOnSleep, cbGPUCompatibilityOverride})
    cg->addWidget(box, row++, 0, 1, 3);
  grid->addWidget(compat, 7, 0, 1, 5);
  // The spacer sits one row below and one column to the right of the groups, which end at row 7
  // and column 4. It takes up the spare room, so the controls stay together at the top left.
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 8, 5);

  // qOverload picks the int form of the signal, which is needed where Qt also has a QString form.
  // Downsampling gets no connection here: it follows resampling through the rules, and picking it
  // runs no slot of this page.
  connect(comboResampleMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageGpuProcessing::bicubicSelected);
  connect(comboGpuMemoryUsage, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageGpuProcessing::gpuMemoryChanged);
  connect(comboGPUProcessing, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageGpuProcessing::GPUProcessingChanged);
  connect(cbGPUCompatibilityOverride, &QCheckBox::toggled, this,
          &KMO_PrefsPageGpuProcessing::adjustGPUCompatibilitySettings);

  using namespace kmo_bind;
  // The call rows run the enablers among the value rows; bicubicSelected stands after the
  // resampling and downsampling rows it works from. The three peaking boxes share the one FPMode
  // key, each with its own bit, and applyShaderCaps tests the shaders' abilities with the same
  // constants.
  dialog.bind({
      combo(comboResampleMode, pref_key::ResampleMode),
      combo(comboDownsampleMode, pref_key::DownsampleMode),
      call([this] { bicubicSelected(); }),
      combo(comboGpuMemoryUsage, pref_key::GpuMemoryUsage),
      spin(sbResampleAdvancedLimit, pref_key::ResampleAdvancedLimit),
      call([this] { gpuMemoryChanged(); }),
      call([this] { GPUProcessingChanged(); }),
      bit(cbFPEdges, pref_key::FPMode, gpr::CapEdgePeaking).live(),
      combo(comboFPEdgeColor, pref_key::FP_EdgeColor),
      bit(cbFPDetails, pref_key::FPMode, gpr::CapDetailPeaking).live(),
      combo(comboFPDetailColor, pref_key::FP_DetailColor),
      bit(cbFPBoth, pref_key::FPMode, gpr::CapBothPeaking).live(),
      doubleSpin(dsbFocusPeakOpacity, pref_key::FocusPeakOpacity),
      combo(comboWindowRefresh, pref_key::WindowRefreshMode),
      combo(comboParallelUpload, pref_key::GPUParallelUpload),
      combo(comboGPUProcessing, pref_key::GPUProcessing2),
      check(cbGPUHalfBayer, pref_key::GPUHalfBayer),
      check(cbSaveCompiledShaders, pref_key::SaveCompiledShaders),
      check(cbSyncUpload, pref_key::SyncUpload),
      check(cbExitOnSleep, pref_key::ExitOnSleep),
      check(cbGPUCompatibilityOverride, pref_key::GPUCompatibilityOverride),
  });
}

// Works on visibility alone, while gpuMemoryChanged and GPUProcessingChanged work on the enabled
// state, so neither undoes the other. A combo and its label are switched together, or a label
// would be left beside an empty space.
void KMO_PrefsPageGpuProcessing::setGraphicsFeatures(bool programBinaries, bool desktopGL,
                                                     bool floatTextures) {
  cbSaveCompiledShaders->setVisible(programBinaries);
  labelParallelUpload->setVisible(desktopGL);
  comboParallelUpload->setVisible(desktopGL);
  labelGPUProcessing->setVisible(floatTextures);
  comboGPUProcessing->setVisible(floatTextures);
  cbGPUHalfBayer->setVisible(floatTextures);
}

// Follows the usual round of this page: snapshot, rule, write back. As setGpuChoices keeps the
// combos silent, a row moved by the rule does not bring control back here.
void KMO_PrefsPageGpuProcessing::bicubicSelected() {
  gpr::gpu_choices_t c = gpuChoices(*this);
  gpr::resamplingChosen(c);
  setGpuChoices(*this, c);
}

// Runs when the user changes memory use, and also straight from setGpuChoices, because a row moved
// there sends no signal.
void KMO_PrefsPageGpuProcessing::gpuMemoryChanged() {
  const bool upload = gpr::memoryAllowsUpload(comboGpuMemoryUsage->currentIndex());
  comboGPUProcessing->setEnabled(upload);
  comboParallelUpload->setEnabled(upload);
  cbGPUHalfBayer->setEnabled(upload);
}

void KMO_PrefsPageGpuProcessing::GPUProcessingChanged() {
  cbGPUHalfBayer->setEnabled(
      gpr::fasterDemosaicEnabled(comboGpuMemoryUsage->currentIndex(), comboGPUProcessing->currentIndex()));
}

// Fits the page to what the display shaders can do, then updates the notices of two other pages,
// so the controls of those pages must exist by now.
void KMO_PrefsPageGpuProcessing::applyShaderCaps() {
  const int caps = dialog.graphicsCaps();
  const int peaking = gpr::focusPeakingOffered(caps);
  const std::pair<QCheckBox*, int> boxes[] = {{cbFPBoth, gpr::CapBothPeaking},
                                              {cbFPDetails, gpr::CapDetailPeaking},
                                              {cbFPEdges, gpr::CapEdgePeaking}};
  // Disabling a box would leave its tick in place, so a filter that is not offered is unticked
  // too. If focusPeakingOffered returns just CapEdgePeaking, the edges box and its colour stay
  // usable, while the details and both-filters boxes are cleared and greyed.
  for (const auto& [box, bit] : boxes) {
    box->setEnabled(peaking & bit);
    if (!(peaking & bit)) box->setChecked(false);
  }
  comboFPDetailColor->setEnabled(peaking & gpr::CapDetailPeaking);
  comboFPEdgeColor->setEnabled(peaking & gpr::CapEdgePeaking);

  gpr::gpu_choices_t c = gpuChoices(*this);
  gpr::applyShaderCaps(c, caps);
  setGpuChoices(*this, c);

  dialog.page<KMO_PrefsPageColourManagement>()->cmMessage->setText(QString());
  dialog.page<KMO_PrefsPageColourManagement>()->cmMessage->hide();
  dialog.page<KMO_PrefsPageColourManagement>()->gbColorManagement->setEnabled(true);

  // The group's tick is itself the on-screen sharpening setting. Losing support clears it, and the
  // branch for supported graphics enables the group without ticking it again.
  if (dialog.sharpeningSupported()) {
    dialog.page<KMO_PrefsPageImageDisplay>()->sharpeningNotice->setText(QString());
    dialog.page<KMO_PrefsPageImageDisplay>()->sharpeningNotice->hide();
    dialog.page<KMO_PrefsPageImageDisplay>()->gbSharpening->setEnabled(true);
  } else {
    dialog.page<KMO_PrefsPageImageDisplay>()->gbSharpening->setChecked(false);
    dialog.page<KMO_PrefsPageImageDisplay>()->gbSharpening->setEnabled(false);
    dialog.page<KMO_PrefsPageImageDisplay>()->sharpeningNotice->setText(tr(gpr::sharpeningNotice));
    dialog.page<KMO_PrefsPageImageDisplay>()->sharpeningNotice->show();
  }
}

// Runs at each opening of the page and when the override box is toggled. With suitable graphics
// there is nothing to override, so the box is hidden and the choices stay as they are.
void KMO_PrefsPageGpuProcessing::adjustGPUCompatibilitySettings() {
  const bool unsuitable = unsuitableGraphics();
  if (!unsuitable) {
    cbGPUCompatibilityOverride->hide();
    return;
  }
  gpr::gpu_choices_t c = gpuChoices(*this);
  // Past the early return unsuitable is true, so between two runs it is the override tick that can
  // change the outcome, besides the choices themselves.
  gpr::adjustCompatibility(c, unsuitable, cbGPUCompatibilityOverride->isChecked());
  setGpuChoices(*this, c);
}
