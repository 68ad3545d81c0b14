/*
 * Runs the preferences dialog on its own copy of the preferences. The constructor lays out one
 * empty page per section, lets the page objects fill them and collects their rows in a single
 * binding table. exec() loads that table into the controls before the modal loop, and OK saves the
 * controls back into the copy once every page agrees. Restore Defaults builds a fresh set of
 * preferences, carries selected old values over, replaces the copy's maps and loads the controls
 * again. Machine facts and the renderer name, stored by setters, decide some of those defaults.
 */
#include "prefs/kmo_prefs_dialog.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QThread>
#include <algorithm>

#include "app/base/kmo_fontinfo.h"
#include "prefs/base/style_factory.h"
#include "prefs/pages/page_browse_modes_formats.h"
#include "prefs/pages/page_colour_management.h"
#include "prefs/pages/page_external_editors.h"
#include "prefs/pages/page_file_handling.h"
#include "prefs/pages/page_gpu_processing.h"
#include "prefs/pages/page_image_display.h"
#include "prefs/pages/page_interface.h"
#include "prefs/pages/page_other.h"
#include "prefs/pages/page_performance.h"
#include "prefs/pages/page_xmp.h"
#include "prefs/pages/page_zoom_grid_selection.h"
#include "render/kmo_scene.h"
#include "vocab/external_program_keys.h"
#include "vocab/feature_detector.h"
#include "vocab/pref_keys.h"

namespace {

// A sub-section title shows a corner and an arrow before its name.
QString subSection(const char* name) {
  // The name is filled in last, so a percent sign in a title would not be taken for a placeholder.
  return QStringLiteral("%1%2 %3").arg(QChar(0x2514)).arg(QChar(0x25B6)).arg(QLatin1String(name));
}

}  // namespace

// The position in this list is the section number, so it must agree with the constants in the
// header: "XMP" is entry 5, "Interface" entry 8 and "Other" entry 24. Inserting a title shifts
// every later number, and with it the page that pages.at() returns.
const QStringList KMO_Prefs_Dialog::sections = {
    QStringLiteral("File Handling"),   subSection("File operations"),
    subSection("Removable media"),     subSection("File formats"),
    subSection("Special browse modes"), QStringLiteral("XMP"),
    subSection("Ratings & labels"),    subSection("Exposure, Contrast, WB"),
    QStringLiteral("Interface"),       subSection("Panels"),
    subSection("Zoom"),                subSection("Grid view"),
    subSection("Selection"),           subSection("Multi-window mode"),
    QStringLiteral("Image Display"),   subSection("Exposure"),
    subSection("White Balance"),       subSection("Sharpening/Other"),
    QStringLiteral("Color Management"), QStringLiteral("GPU Processing"),
    QStringLiteral("External Editors"), QStringLiteral("Performance"),
    subSection("Thumbnail cache"),     subSection("Slow media"),
    QStringLiteral("Other"),
};

KMO_PrefsMachine KMO_PrefsMachine::host() {
  FeatureDetector::cpu_x86 f;
  f.detect_host();
  KMO_PrefsMachine m;
  m.memoryMiB = KMO_Prefs::systemMemory();
  m.idealThreads = QThread::idealThreadCount();
  m.physCores = KMO_Prefs::physCores();
  m.logCores = KMO_Prefs::logCores();
  // The processor flag alone is not enough, because AVX code also needs the system to save the
  // wider registers.
  m.avx = f.HW_AVX && f.OS_AVX;
  m.sse41 = f.HW_SSE41;
  // Builds on m.avx, so it must come after that line. A processor with half-float conversion but
  // no usable AVX gets false here.
  m.f16c = f.HW_FC16 && f.HW_SSE41 && m.avx;
  return m;
}

// The metrics and point size are taken before any style sheet is set on the dialog. Later font
// changes are computed from these fixed values, so repeated changes do not build on each other.
KMO_Prefs_Dialog::KMO_Prefs_Dialog(QWidget* parent)
    : QDialog(parent), defaultMetrics(font()), defaultPointSize(font().pointSize()) {
  // Set before the pages are created, so that machineFacts() already answers for this machine
  // while they build.
  machine = KMO_PrefsMachine::host();
  auto* grid = new QGridLayout(this);
  setWindowTitle(tr("Kelmora Preferences"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  pageStack = new QStackedWidget(this);
  sectionList = new QListWidget(this);
  sectionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sectionList->setTextElideMode(Qt::ElideNone);
  grid->addWidget(sectionList, 0, 0);
  grid->addWidget(pageStack, 0, 1);
  // The section pages and their layouts must exist before any page object builds its controls onto
  // them.
  buildSections();
  // Selecting the row before the signal is connected is enough, since a stacked widget already
  // shows its first page.
  sectionList->setCurrentRow(0);
  connect(sectionList, &QListWidget::currentRowChanged, pageStack, &QStackedWidget::setCurrentIndex);
  buttonBox = new QDialogButtonBox(
      QDialogButtonBox::RestoreDefaults | QDialogButtonBox::Cancel | QDialogButtonBox::Ok, this);
  grid->addWidget(buttonBox, 2, 0, 1, 2);

  // The building order is the loading order of the controls.
  pageObjects = {new KMO_PrefsPageFileHandling(*this),
                 new KMO_PrefsPageBrowseModesFormats(*this),
                 new KMO_PrefsPageXmp(*this),
                 new KMO_PrefsPageInterface(*this),
                 new KMO_PrefsPageZoomGridSelection(*this),
                 new KMO_PrefsPageImageDisplay(*this),
                 new KMO_PrefsPageColourManagement(*this),
                 new KMO_PrefsPageGpuProcessing(*this),
                 new KMO_PrefsPageExternalEditors(*this),
                 new KMO_PrefsPagePerformance(*this),
                 new KMO_PrefsPageOther(*this)};
  // The list is assigned only after all page objects are constructed, so page<>() finds nothing
  // from within their constructors. Building and built() are separate passes: by the time the
  // first built() runs, every page has its controls and rows, and a page may reach another one.
  for (KMO_PrefsPage* p : pageObjects) p->build();

  connect(buttonBox, &QDialogButtonBox::clicked, this, &KMO_Prefs_Dialog::buttonBoxClicked);
  for (KMO_PrefsPage* p : pageObjects) p->built();
  // Holds the dialog at its layout's size hint. It follows a change of font or content by itself
  // and cannot be resized by the user.
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

KMO_Prefs_Dialog::~KMO_Prefs_Dialog() = default;

// Page, layout, stack entry and list item are appended together for each title. That keeps the
// four indexed alike, which the connection from list row to stack index relies on.
void KMO_Prefs_Dialog::buildSections() {
  for (const QString& title : sections) {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    pages << page;
    pageLayouts << layout;
    pageStack->addWidget(page);
    sectionList->addItem(title);
  }
}

// Fixes the list width for the dialog as shown, because changeDialogFontSize() fixes it only while
// the dialog is visible and exec() calls that before showing.
void KMO_Prefs_Dialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  sectionList->setFixedWidth(sectionListWidth());
}

// The width at which the longest title fits beside the list's frame and
// vertical scroll bar (scroll bars here take room of their own).
int KMO_Prefs_Dialog::sectionListWidth() const {
  return sectionList->sizeHintForColumn(0) + 2 * sectionList->frameWidth() +
         sectionList->verticalScrollBar()->sizeHint().width();
}

// Only stores the values. The renderer name is read by defaults(), so it has to be set before
// Restore Defaults for the graphics defaults to follow it.
void KMO_Prefs_Dialog::setGraphicsCaps(int caps, bool sharpening_, const QString& renderer_) {
  shaderCaps = caps;
  sharpening = sharpening_;
  renderer = renderer_;
}

// The new facts are stored first, so a page that asks for machineFacts() in machineChanged() gets
// the new ones.
void KMO_Prefs_Dialog::setMachine(const KMO_PrefsMachine& m) {
  machine = m;
  for (KMO_PrefsPage* p : pageObjects) p->machineChanged();
}

void KMO_Prefs_Dialog::setGraphicsFeatures(bool programBinaries, bool desktopGL, bool floatTextures) {
  page<KMO_PrefsPageGpuProcessing>()->setGraphicsFeatures(programBinaries, desktopGL, floatTextures);
}

// The pages hear loaded() only after the whole table has run, when the controls of all pages show
// the copy's values.
void KMO_Prefs_Dialog::initControls() {
  bindings.load(prefs);
  for (KMO_PrefsPage* p : pageObjects) p->loaded();
}

void KMO_Prefs_Dialog::controls2data() { bindings.save(prefs); }

const QVector<pref_key_t> KMO_Prefs_Dialog::keptOnResetKeys = {
    pref_key::ForceRestoreFloatingPanels,
    pref_key::UseAVX2,
    pref_key::ExtraDebug,
    pref_key::LegacyColordataInit,
    pref_key::GPUCompatibilityMode3,
    pref_key::StartupProgressDisplay,
    pref_key::StatsPanelExtraHeight,
    pref_key::UseHalfFloat,
    pref_key::MaxTIFFForRAWCheck,
    pref_key::HEICOrientationPreferEXIF,
    pref_key::HEICDecoderPool1Threads,
    pref_key::HEICDecoderPool2Threads,
    pref_key::HEICDecoderPool2Size,
    pref_key::HEICDecoderPool3Size,
    pref_key::HEICDecoderStartThreshold,
    pref_key::ExpandCurrentFolder,
    pref_key::FolderScrollExtraLines,
    pref_key::MacDragOffset,
    pref_key::AlternateFilteringPosRecovery,
    pref_key::OEUEOnGPU,
    pref_key::PrintResolution,
    pref_key::PrintSizeUnit,
    pref_key::SelectionStatsMaxFetch,
    pref_key::JpegRawOrientationMatchMode,
    pref_key::NavigationKeysProcessing,
    pref_key::ProcessingMaxParallel,
    pref_key::DisableFoldersOnStart,
    pref_key::FolderAsyncDriveQueryThreads,
    pref_key::DisableRawDecoding,
    pref_key::DisableNextPrevQueue,
    pref_key::UseGPSStatus,
    pref_key::FileArrivalDelay,
    pref_key::FilmstripShowCurrentOnFolderUpdate,
    pref_key::ScrollBarsHeight,
    pref_key::ScrollBarsWidth,
    pref_key::FilmstripFileOpenDelay,
    pref_key::NoDragPanCursorWOZoom,
    pref_key::TryJPEGRawDecode,
    pref_key::TIFFCMYKasGray,
    pref_key::WheelScrollLines,
    pref_key::AlternateXMPWrite,
    pref_key::NonBayerTIFFIsNotRAW,
    pref_key::AllowRotationWOXMP,
    pref_key::DetectDNGCreatedFromRGB,
    pref_key::ThumbnailBorder,
    pref_key::BenchmarkModeEnabled,
    pref_key::RefreshFolderAfterProgramRun,
    pref_key::EnableLargeJumps,
    pref_key::LargeJump2Step,
    pref_key::LargeJump3Step,
    pref_key::UseBuiltinFoldersIcons,
    pref_key::CoolscanNEFGamma,
    pref_key::UseRawSpeed,
    pref_key::UseDNGSDK,
    pref_key::DNGMapZeroIlluminant1,
    pref_key::DNGMapZeroIlluminant2,
    pref_key::CanonIgnoreRotationMakernotes,
    pref_key::DNGSDKMultiThread,
    pref_key::UseDNGForwardColorMatrix,
    pref_key::UseDigiBackColorMatrix2,
    pref_key::DNGAlwaysUseAnalogBalance,
    pref_key::StartupLogging,
    pref_key::UnknownDriveFolderMonitor,
    pref_key::AllDriveFolderMonitor,
    pref_key::OEDetectionMethod,
    pref_key::OEManualLimit,
    pref_key::TipsShowAtStartup,
    pref_key::ShaderDisableVer2,
    pref_key::ShaderDisable2,
};

namespace {

// The strings Restore Defaults leaves as they were.
const pref_key_t keptStrings[] = {pref_key::DisableFolderPaths,  pref_key::AdditionalTIFFExts,
                                  pref_key::DNGVendorOptions,    pref_key::StartupFolder,
                                  pref_key::CMManualProfilePath, pref_key::CustomCameraProfilesFolder,
                                  pref_key::RPPSTemplate};
// Written into the fresh set before it replaces the copy. A key the copy lacks is stored as an
// empty text.
const pref_key_t copiedStrings[] = {pref_key::GlobalTrashFolderName, pref_key::p_ThumbnailDatabasePath,
                                    pref_key::ExposureAdjustmentRange, pref_key::TIFFKnownRAWs2};
// The slots are numbered from 1, so the loop in defaults() runs from 1 to 10 inclusive.
constexpr int externalProgramSlots = 10;

// The fresh set decides which keys exist: a key it lacks is not added. A key that only the fresh
// set has becomes 0 instead of keeping its default.
void keepInt(KMO_Prefs& fresh, const KMO_Prefs& copy, const pref_key_t& key) {
  auto it = fresh.ints.find(key);
  if (it != fresh.ints.end()) *it = copy.ints.value(key, 0);
}

void setIfPresent(KMO_Prefs& fresh, const pref_key_t& key, qint32 value) {
  fresh.setInt(key, value);
}

}  // namespace

// Everything to be kept must be read from the old copy before its maps are overwritten further
// down. The order also settles conflicts: values set later replace the ones kept earlier.
void KMO_Prefs_Dialog::defaults() {
  KMO_Prefs fresh;
  // Uses the stored facts, so facts given through setMachine() also decide these defaults.
  KMO_Prefs::applyMachineRules(fresh.ints,
                               {machine.memoryMiB, machine.idealThreads, machine.physCores, machine.logCores});

  for (const pref_key_t& key : keptOnResetKeys) keepInt(fresh, prefs, key);
  // Rows a page marks as kept, whatever their map.
  for (const pref_key_t& key : bindings.keptOnReset()) {
    // The fresh set tells which map a key belongs to, integers first. A float missing from the
    // copy keeps its default, unlike an integer, which keepInt() sets to 0. A key in neither
    // number map is treated as a text and copied only if the copy has it.
    if (fresh.ints.contains(key))
      keepInt(fresh, prefs, key);
    else if (fresh.floats.contains(key) && prefs.floats.contains(key))
      fresh.floats[key] = prefs.floats.value(key);
    else if (prefs.strings.contains(key))
      fresh.strings[key] = prefs.strings.value(key);
  }

  // A Julian day number fits easily into 32 bits; 1 January 2000, for example, is 2451545.
  setIfPresent(fresh, pref_key::ProgramsSearchDate, static_cast<qint32>(QDate::currentDate().toJulianDay()));
  for (const pref_key_t& key : copiedStrings) fresh.strings[key] = prefs.strings.value(key);

  const bool goodRenderer = KMO_Scene::goodForDefaultGPUProcessing(renderer);
  // Rounds up to whole GiB before comparing. 14336 MiB gives 14 and does not count as big, while
  // 14337 MiB gives 15 and does.
  const bool bigMemory = (machine.memoryMiB + 1023) / 1024 > 14;
  // Gives 0 with AVX, or with SSE4.1 and at least four threads; otherwise 1. SSE4.1 with two
  // threads therefore gives 1.
  setIfPresent(fresh, pref_key::HighSpeedXTrans,
               machine.avx                                    ? 0
               : (machine.sse41 && machine.idealThreads >= 4) ? 0
                                                              : 1);
  // Needs both the processor's half-float support and a suitable renderer, whereas the three
  // resampling defaults below depend on the renderer alone.
  setIfPresent(fresh, pref_key::GPUProcessing2, machine.f16c && goodRenderer ? 1 : 0);
  setIfPresent(fresh, pref_key::ResampleAdvancedLimit, goodRenderer ? 100 : 50);
  setIfPresent(fresh, pref_key::ResampleMode, goodRenderer ? 2 : 1);
  setIfPresent(fresh, pref_key::DownsampleMode, goodRenderer ? 3 : 1);
  for (const pref_key_t& key :
       {pref_key::AloneJpegOpenMode, pref_key::AlonePNGOpenMode, pref_key::AloneTIFFOpenMode})
    setIfPresent(fresh, key, bigMemory ? 1 : 0);

  // Holds the texts across the replacement of prefs.strings: two for each of the ten program slots
  // and the seven in keptStrings, 27 in all. The slots' integer settings go straight into the
  // fresh set instead.
  QVector<std::pair<pref_key_t, QString>> rememberedStrings;
  for (int n = 1; n <= externalProgramSlots; ++n) {
    for (const pref_key_t& key : {external_program_key(n), external_program_custom_label_string_key(n)})
      rememberedStrings.append({key, prefs.strings.value(key)});
    keepInt(fresh, prefs, external_program_batch_support_key(n));
    keepInt(fresh, prefs, external_program_custom_label_enabled_key(n));
  }
  for (const pref_key_t& key : keptStrings) rememberedStrings.append({key, prefs.strings.value(key)});
  // Read through the clamp, so a negative stored value comes back as 0. The default profile on the
  // next line is read raw and keeps its sign.
  const qint32 colorManagement = KMO_PrefBindingTable::clampedInt(prefs, pref_key::ColorManagement);
  const qint32 defaultProfile = prefs.ints.value(pref_key::CMDefaultProfile, 0);

  // Only these four maps are replaced; the prefs object itself is not assigned as a whole.
  prefs.ints = fresh.ints;
  prefs.floats = fresh.floats;
  prefs.strings = fresh.strings;
  prefs.volumeSettings = fresh.volumeSettings;

  prefs.setInt(pref_key::ColorManagement, colorManagement);
  prefs.setInt(pref_key::CMDefaultProfile, defaultProfile);
  // Writes every remembered text, so a key the old copy lacked now exists with an empty text.
  for (const auto& [key, text] : rememberedStrings) prefs.strings[key] = text;

  initControls();
}

// The controls are loaded first because the font size is read from a combo box among them.
// closed() runs after Cancel as well as after OK, so a page that must tell them apart cannot do so
// from this call alone.
int KMO_Prefs_Dialog::exec() {
  initControls();
  for (KMO_PrefsPage* p : pageObjects) p->opening();
  changeDialogFontSize();
  const int result = QDialog::exec();
  for (KMO_PrefsPage* p : pageObjects) p->closed();
  return result;
}

void KMO_Prefs_Dialog::buttonBoxClicked(QAbstractButton* button) {
  switch (buttonBox->standardButton(button)) {
    case QDialogButtonBox::RestoreDefaults:
      // The dialog stays open, and defaultsRestored() comes after the controls have been reloaded
      // from the new values.
      defaults();
      for (KMO_PrefsPage* p : pageObjects) p->defaultsRestored();
      break;
    case QDialogButtonBox::Cancel:
      reject();
      break;
    case QDialogButtonBox::Ok:
      // Stops at the first page that refuses, so the pages after it are not asked. The dialog then
      // stays open and nothing is saved.
      if (!std::all_of(pageObjects.cbegin(), pageObjects.cend(),
                       [](KMO_PrefsPage* p) { return p->acceptable(); }))
        break;
      // Must come before accept(), so that the copy is up to date when exec() returns to the
      // caller.
      controls2data();
      accept();
      break;
    default:
      break;
  }
}

int KMO_Prefs_Dialog::dialogsFontIndex() const {
  const auto* interface = page<KMO_PrefsPageInterface>();
  return interface && interface->comboDialogsFont ? interface->comboDialogsFont->currentIndex() : 0;
}

// A combo box with nothing selected reports -1, which is raised to 0 here.
QString KMO_Prefs_Dialog::dialogStyleFor(int fontIndex) const {
  return makeDialogStyles(prefs.dialogsFont(std::max(fontIndex, 0)), defaultMetrics, defaultPointSize);
}

// The style sheet goes first, since the list width is measured with the font it sets. A hidden
// dialog gets only the minimum width here.
void KMO_Prefs_Dialog::changeDialogFontSize() {
  setStyleSheet(dialogStyleFor(dialogsFontIndex()));
  sectionList->setMinimumWidth(sectionListWidth());
  if (isVisible()) sectionList->setFixedWidth(sectionListWidth());
}

int KMO_Prefs_Dialog::JPEGWarnMesssage() {
  QMessageBox box(QMessageBox::Warning, tr("Warning: possible dangerous option selected"),
                  tr("Writing XMP blocks directly to image files is risky if the media<br/>or connection to media is "
                     "unreliable (e.g. flash cards or USB drives).<p>Please think twice before using this option!"),
                  QMessageBox::Ok | QMessageBox::Cancel, this,
                  Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  // Looks up the message box's text label by Qt's internal object name. The search may find
  // nothing, hence the null checks below.
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  const int fontIndex = dialogsFontIndex();
  if (fontIndex > 0) {
    box.setStyleSheet(dialogStyleFor(fontIndex));
    // Point sizes must be positive for QFont, so a size of 0 or less becomes 1.
    const QFontMetrics metrics(QFont(kmo_interface_font_family(), std::max(prefs.dialogsFont(fontIndex), 1)));
    // Makes the text 55 capital W's wide; at 12 pixels each that is 660 pixels. At font index 0
    // the box keeps its own look and the label's own font is measured instead.
    if (label) label->setMinimumWidth(55 * metrics.horizontalAdvance(QLatin1Char('W')));
  } else if (label) {
    label->setMinimumWidth(55 * label->fontMetrics().horizontalAdvance(QLatin1Char('W')));
  }
  box.button(QMessageBox::Ok)->setText(tr("Yes, use it"));
  // Escape and the default button both lead to Cancel, so the risky option has to be picked
  // deliberately.
  box.setEscapeButton(QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Cancel);
  return box.exec();
}
