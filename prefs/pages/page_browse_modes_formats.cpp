// The Special browse modes page (section 4: subfolder browsing, the hot
// folder and fixed file lists) and the File formats page (section 3: PNG,
// TIFF and HEIC support, RAW+JPEG pairs, decode priorities and the image
// shown first).
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>

#include "prefs/base/file_formats_rules.h"
#include "prefs/pages/page_browse_modes_formats.h"

#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_controls.h"
#include "vocab/pref_keys.h"

namespace ffr = file_formats_rules;

namespace {

// Both numbers index dialog.pages and dialog.pageLayouts, so they must follow the dialog's section
// order, and the dialog must have created these sections before build() runs.
constexpr int formatsSection = 3;
constexpr int browseModesSection = 4;

// Integer preferences read back at most 999999, so a larger file limit
// would change by itself at the next opening.
constexpr int fileLimitMax = 999999;

// Shared by the subfolder and the hot folder box, so an index means the same in both: 0 ignores, 1
// asks, 2 opens at once. The texts are fetched at each call, which lets them follow the
// translation in force when the page is built.
QStringList dropBehaviours() {
  return {KMO_PrefsPageBrowseModesFormats::tr("Ignore"), KMO_PrefsPageBrowseModesFormats::tr("Ask"),
          KMO_PrefsPageBrowseModesFormats::tr("Open w/o confirmation")};
}
// The lone-file keys count from "On file open", the paired ones from "None".
QStringList loneOpenModes() {
  // The same wording has another index in the two mode lists: "On file open" is 0 here but 2 in
  // pairedOpenModes, and "On prefetch" is 1 here but 3 there. An index must therefore never be
  // carried from a lone-file box to a paired one.
  return {KMO_PrefsPageBrowseModesFormats::tr("On file open"),
          KMO_PrefsPageBrowseModesFormats::tr("On prefetch")};
}
// New entries belong at the end: inserting one would shift the meaning of the indexes after it.
QStringList pairedOpenModes() {
  return {KMO_PrefsPageBrowseModesFormats::tr("None"), KMO_PrefsPageBrowseModesFormats::tr("On demand"),
          KMO_PrefsPageBrowseModesFormats::tr("On file open"),
          KMO_PrefsPageBrowseModesFormats::tr("On prefetch")};
}

// The long labels before the two drop-behaviour boxes keep room for three
// and a half lines whatever their text needs.
QLabel* wrappedLabel(QWidget* parent, const QString& text, int minimumHeight) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  // A height of 0 means no minimum, and the label takes what its wrapped text needs.
  if (minimumHeight > 0) label->setMinimumHeight(minimumHeight);
  return label;
}

// Moves a box without emitting currentIndexChanged. The rule methods write their results through
// it; with signals on, a write to one of the paired mode boxes would start jpegKeyActivator again
// in the middle of its own run. The blocker ends with the function, so later choices by the user
// are signalled as usual.
void setIndexSilently(QComboBox* combo, int index) {
  if (combo->currentIndex() == index) return;
  const QSignalBlocker blocker(combo);
  combo->setCurrentIndex(index);
}

}  // namespace

// The order matters: jpegKeyActivator, which is connected and bound in buildRawPlusJpeg, also
// enables comboHotFolderJoinFilesMode, and that box is created in buildSubfolders. Reversed, the
// rules could meet a null pointer.
void KMO_PrefsPageBrowseModesFormats::build() {
  buildSubfolders();
  buildRawPlusJpeg();
}

void KMO_PrefsPageBrowseModesFormats::buildSubfolders() {
  QWidget* page = dialog.pages.at(browseModesSection);
  QGridLayout* grid = dialog.pageLayouts.at(browseModesSection);
  grid->setVerticalSpacing(1);
  // Multiplying before dividing keeps the half line in integer arithmetic: a line spacing of 16
  // gives 16 * 7 / 2 = 56 pixels, and 17 gives 59, rounded down. Writing 7 / 2 first would give
  // only three lines.
  const int threeAndAHalfLines = dialog.defaultMetrics.lineSpacing() * 7 / 2;

  auto* subfolders = new QGroupBox(tr("Subfolder browse mode"), page);
  auto* sg = new QGridLayout(subfolders);
  leFileListExtensions = new QLineEdit(subfolders);
  comboSubFolderFullPathSort = prefsCombo(subfolders, {tr("Filename"), tr("Folder + Filename")});
  labelSubFolderDrop = wrappedLabel(
      subfolders,
      tr("On indirect file/folder open attempt(drag-and-drop, recent lists, click in Folders panel):"),
      threeAndAHalfLines);
  comboSubFolderDropBehaviour = prefsCombo(subfolders, dropBehaviours());
  cbRememberVisitedSubfolders =
      new QCheckBox(tr("Remember visited subfolders in recent folder list"), subfolders);
  cbWarnDuplicatedSubfolders =
      new QCheckBox(tr("Warn if duplicated subfolders were found in subfolder tree"), subfolders);
  cbSubFolderFileLimitMode = new QCheckBox(tr("File limit"), subfolders);
  // The lowest count is 1, not 0: having no limit is expressed by clearing the check box beside
  // it, and the count then stays in its disabled spin box.
  sbSubFolderFileLimitCount = prefsSpin(subfolders, 1, fileLimitMax, 1000, tr(" files"));
  cbSubFolderFolderLimitMode = new QCheckBox(tr("Subfolder limit"), subfolders);
  sbSubFolderFolderLimitCount = prefsSpin(subfolders, 1, 10000, 50, tr(" folders"));
  sg->addWidget(new QLabel(tr("Treat files with these extension as file lists"), subfolders), 0, 0, 1, 2);
  sg->addWidget(leFileListExtensions, 0, 2);
  sg->addWidget(new QLabel(tr("Filename sort"), subfolders), 1, 0, 1, 2);
  sg->addWidget(comboSubFolderFullPathSort, 1, 2);
  sg->addWidget(labelSubFolderDrop, 2, 0, 1, 2);
  sg->addWidget(comboSubFolderDropBehaviour, 2, 2);
  sg->addWidget(cbRememberVisitedSubfolders, 3, 0, 1, 3);
  sg->addWidget(cbWarnDuplicatedSubfolders, 4, 0, 1, 3);
  sg->addWidget(
      wrappedLabel(subfolders,
                   tr("When opening folder in subfolder browse mode, limit fetched file/subfolder count"), 0),
      5, 0, 1, 4);
  sg->addWidget(cbSubFolderFileLimitMode, 6, 0);
  sg->addWidget(sbSubFolderFileLimitCount, 6, 1);
  sg->addWidget(cbSubFolderFolderLimitMode, 7, 0);
  sg->addWidget(sbSubFolderFolderLimitCount, 7, 1);
  grid->addWidget(subfolders, 0, 0, 1, 2);

  auto* hotFolder = new QGroupBox(tr("Hotfolder mode"), page);
  auto* hg = new QGridLayout(hotFolder);
  hg->setVerticalSpacing(1);
  labelHotFolderDrop = wrappedLabel(hotFolder,
                                    tr("On indirect file/folder open attempt(drag-and-drop, recent "
                                       "file/folder lists, click in Folders panel):"),
                                    threeAndAHalfLines);
  comboHotFolderDropBehaviour = prefsCombo(hotFolder, dropBehaviours());
  // This box belongs to the hot folder, but whether it is enabled depends on the RAW+JPEG pairing
  // chosen on the File formats page; jpegKeyActivator sets it.
  comboHotFolderJoinFilesMode =
      prefsCombo(hotFolder, {tr("Wait for any file"), tr("Wait for RAW file"), tr("Wait for complete pair")});
  cbHotFolderForcedRefresh = new QCheckBox(tr("Forced folder reread each"), hotFolder);
  dsbHotFolderRefreshPeriod = prefsDoubleSpin(hotFolder, 0.5, 5.0, 0.5, 1, tr(" sec"));
  comboHotFolderSortOrder = prefsCombo(hotFolder, {tr("Filename"), tr("Modification time")});
  cbHotFolderCheckMetadata = new QCheckBox(tr("Check metadata integrity for arrived files"), hotFolder);
  hg->addWidget(labelHotFolderDrop, 0, 0, 1, 2);
  hg->addWidget(comboHotFolderDropBehaviour, 0, 2, 1, 2);
  hg->addWidget(new QLabel(tr("RAW+JPEG mode"), hotFolder), 1, 0, 1, 2);
  hg->addWidget(comboHotFolderJoinFilesMode, 1, 2, 1, 2);
  hg->addWidget(cbHotFolderForcedRefresh, 2, 0, 1, 2);
  hg->addWidget(dsbHotFolderRefreshPeriod, 2, 2);
  hg->addWidget(new QLabel(tr("Sort order if multiple files arrived"), hotFolder), 3, 0, 1, 2);
  hg->addWidget(comboHotFolderSortOrder, 3, 2, 1, 2);
  hg->addWidget(cbHotFolderCheckMetadata, 4, 0, 1, 2);
  grid->addWidget(hotFolder, 1, 0, 1, 2);

  cbFixedFilelistSortMode = new QCheckBox(tr("Sort opened filelists using current sort mode"), page);
  grid->addWidget(cbFixedFilelistSortMode, 2, 0, 1, 2);
  // The expanding spacer lies below and to the right of the groups and takes up spare room, so the
  // groups stay at the top left when the dialog grows.
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 3, 2);

  // The toggled signals cover changes made while the dialog is open. The state after loading is
  // set by the call row in the table below.
  connect(cbSubFolderFileLimitMode, &QCheckBox::toggled, this,
          &KMO_PrefsPageBrowseModesFormats::subfolder_file_limit_enabler);
  connect(cbSubFolderFolderLimitMode, &QCheckBox::toggled, this,
          &KMO_PrefsPageBrowseModesFormats::subfolder_folder_limit_enabler);

  using namespace kmo_bind;
  // Rows load from top to bottom, so the call row stands after the two limit check boxes it reads.
  // It is needed besides the connections because toggled is emitted only on a change: a box that
  // is unticked and loads as unticked sends nothing, and its spin box would stay enabled.
  dialog.bind({
      check(cbRememberVisitedSubfolders, pref_key::RememberVisitedSubfolders),
      check(cbWarnDuplicatedSubfolders, pref_key::WarnDuplicatedSubfolders),
      path(leFileListExtensions, pref_key::FileListExtensions),
      combo(comboSubFolderFullPathSort, pref_key::SubFolderFullPathSort),
      combo(comboSubFolderDropBehaviour, pref_key::SubFolderDropBehaviour),
      check(cbSubFolderFolderLimitMode, pref_key::SubFolderFolderLimitMode),
      spin(sbSubFolderFolderLimitCount, pref_key::SubFolderFolderLimitCount),
      check(cbSubFolderFileLimitMode, pref_key::SubFolderFileLimitMode),
      spin(sbSubFolderFileLimitCount, pref_key::SubFolderFileLimitCount),
      call([this] {
        subfolder_file_limit_enabler();
        subfolder_folder_limit_enabler();
      }),
      combo(comboHotFolderDropBehaviour, pref_key::HotFolderDropBehaviour),
      combo(comboHotFolderJoinFilesMode, pref_key::HotFolderJoinFilesMode),
      check(cbHotFolderForcedRefresh, pref_key::HotFolderForcedRefresh),
      check(cbHotFolderCheckMetadata, pref_key::HotFolderCheckMetadata),
      combo(comboHotFolderSortOrder, pref_key::HotFolderSortOrder),
      doubleSpin(dsbHotFolderRefreshPeriod, pref_key::HotFolderRefreshPeriod),
      check(cbFixedFilelistSortMode, pref_key::FixedFilelistSortMode),
  });
}

// Only the enabled state follows the check box. The number is left alone, so ticking the box again
// brings back the earlier limit.
void KMO_PrefsPageBrowseModesFormats::subfolder_file_limit_enabler() {
  sbSubFolderFileLimitCount->setEnabled(cbSubFolderFileLimitMode->isChecked());
}

void KMO_PrefsPageBrowseModesFormats::subfolder_folder_limit_enabler() {
  sbSubFolderFolderLimitCount->setEnabled(cbSubFolderFolderLimitMode->isChecked());
}

// Creates every control before the connections and the binding table, because both of them use the
// pointers and the rules read controls from several groups at once.
void KMO_PrefsPageBrowseModesFormats::buildRawPlusJpeg() {
  QWidget* page = dialog.pages.at(formatsSection);
  QGridLayout* grid = dialog.pageLayouts.at(formatsSection);
  grid->setVerticalSpacing(1);

  cbPNGSupport = new QCheckBox(tr("PNG files support"), page);
  cbTIFFSupport = new QCheckBox(tr("TIFF files support"), page);
  labelTIFFSupportMode = new QLabel(tr("Check if .TIF files are RAW:"), page);
  comboTIFFSupportMode = prefsCombo(page, {tr("Do not check"), tr("Known vendors"), tr("All TIFF files")});
  grid->addWidget(cbPNGSupport, 0, 0, 1, 5);
  grid->addWidget(cbTIFFSupport, 1, 0);
  grid->addWidget(labelTIFFSupportMode, 1, 1, Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(comboTIFFSupportMode, 1, 2, 1, 2);

  gbJoinRawAndJpeg = new QGroupBox(tr("Handle RAW+JPEG together"), page);
  // A checkable group box disables its children itself when it is unticked. The pairing rules have
  // to respect this when they enable the hide box inside it, as jpegKeyActivator does.
  gbJoinRawAndJpeg->setCheckable(true);
  auto* jg = new QGridLayout(gbJoinRawAndJpeg);
  cbDisableIntJpegIfExtJpeg =
      new QCheckBox(tr("Do not show internal JPEG if external JPEG is present"), gbJoinRawAndJpeg);
  cbAnalyzeExternalJpegOrientation = new QCheckBox(
      tr("Analyze external JPEG Orientation tag and dimensions to match RAW"), gbJoinRawAndJpeg);
  comboUseExternalJPEGAsThumbnail = prefsCombo(
      gbJoinRawAndJpeg, {tr("Do not use"), tr("If no built-in preview in RAW"), tr("Prefer external JPEG")});
  jg->addWidget(cbDisableIntJpegIfExtJpeg, 0, 0, 1, 3);
  jg->addWidget(cbAnalyzeExternalJpegOrientation, 2, 0, 1, 3);
  jg->addWidget(new QLabel(tr("Use external JPEG as thumbnail"), gbJoinRawAndJpeg), 3, 0);
  jg->addWidget(comboUseExternalJPEGAsThumbnail, 3, 1, 1, 2);
  grid->addWidget(gbJoinRawAndJpeg, 3, 0, 1, 6);

  gbHEICSupport = new QGroupBox(tr("HEIC/HEIF files support"), page);
  // Unticking this group disables only the controls inside it. The two HEIC decode modes sit in
  // the priorities group below, so HEICJoinKeyActivator has to switch them separately.
  gbHEICSupport->setCheckable(true);
  auto* hg = new QGridLayout(gbHEICSupport);
  leHEICExtensions = new QLineEdit(gbHEICSupport);
  cbHEICJoinRAW = new QCheckBox(tr("Join RAW+HEIC"), gbHEICSupport);
  cbHEICPreferThumbnails = new QCheckBox(tr("Prefer thumbnails in grid/filmstrip (faster)"), gbHEICSupport);
  hg->addWidget(new QLabel(tr("HEIC/HEIF file extensions (types)"), gbHEICSupport), 0, 0, 1, 2);
  hg->addWidget(leHEICExtensions, 0, 2);
  hg->addWidget(cbHEICJoinRAW, 1, 0);
  hg->addWidget(cbHEICPreferThumbnails, 1, 1, 1, 2);
  grid->addWidget(gbHEICSupport, 4, 0, 1, 6);

  auto* priorities = new QGroupBox(tr("Non-RAW files decode priorities"), page);
  auto* pg = new QGridLayout(priorities);
  pg->setVerticalSpacing(1);
  pg->setContentsMargins(1, 0, 1, 0);
  comboAloneJpegOpenMode = prefsCombo(priorities, loneOpenModes());
  // Embedded and external images get the list that starts with "None", since within a pair such an
  // image can be left undecoded. Lone files have no such choice.
  comboInternalJpegOpenMode = prefsCombo(priorities, pairedOpenModes());
  comboExternalJpegOpenMode = prefsCombo(priorities, pairedOpenModes());
  comboAlonePNGOpenMode = prefsCombo(priorities, loneOpenModes());
  comboAloneTIFFOpenMode = prefsCombo(priorities, loneOpenModes());
  comboHEICAloneOpenMode = prefsCombo(priorities, loneOpenModes());
  comboHEICExternalOpenMode = prefsCombo(priorities, pairedOpenModes());
  // The table holds the plain source texts; they are translated in the loop. Its order is the
  // order on the page.
  const std::pair<const char*, QComboBox*> priorityRows[] = {
      {"Lone JPEGs", comboAloneJpegOpenMode},
      {"Embedded JPEGs", comboInternalJpegOpenMode},
      {"External JPEGs (for RAW+JPEG)", comboExternalJpegOpenMode},
      {"Lone PNGs", comboAlonePNGOpenMode},
      {"Lone TIFFs", comboAloneTIFFOpenMode},
      {"Lone HEICs", comboHEICAloneOpenMode},
      {"External HEICs (for RAW+HEIC)", comboHEICExternalOpenMode},
  };
  int row = 0;
  for (const auto& [text, combo] : priorityRows) {
    pg->addWidget(new QLabel(tr(text), priorities), row, 0, 1, 3);
    // The increment stands in the second call, so a label and its box share one row. The seven
    // entries fill rows 0 to 6.
    pg->addWidget(combo, row++, 4, 1, 2);
  }
  grid->addWidget(priorities, 5, 0, 1, 6);

  // The positions are used as numbers by the rules: 0 is the previous kind of image, 1 RAW, 2 the
  // internal JPEG and 3 the external one. viewOffered in jpegKeyActivator is indexed the same way,
  // so items must not be reordered here alone.
  comboDefaultFileView =
      prefsCombo(page, {tr("Same as previous"), tr("RAW"), tr("Internal JPEG"), tr("External JPEG")});
  grid->addWidget(new QLabel(tr("Default image to display"), page), 6, 0);
  grid->addWidget(comboDefaultFileView, 6, 1);
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 7, 7);

  connect(cbTIFFSupport, &QCheckBox::toggled, this, &KMO_PrefsPageBrowseModesFormats::TIFFSupportChanged);
  connect(cbDisableIntJpegIfExtJpeg, &QCheckBox::toggled, this,
          &KMO_PrefsPageBrowseModesFormats::jpegKeyActivator);
  // Pairing also matters to the HEIC controls. No second connection is needed for that, because
  // jpegKeyActivator calls HEICJoinKeyActivator itself.
  connect(gbJoinRawAndJpeg, &QGroupBox::toggled, this, &KMO_PrefsPageBrowseModesFormats::jpegKeyActivator);
  connect(gbHEICSupport, &QGroupBox::toggled, this, &KMO_PrefsPageBrowseModesFormats::HEICJoinKeyActivator);
  connect(cbHEICJoinRAW, &QCheckBox::toggled, this, &KMO_PrefsPageBrowseModesFormats::HEICJoinKeyActivator);
  // Of the seven decode modes only these two take part in the pairing rules; the others can change
  // without any effect on other controls. The overload has to be named because some Qt versions
  // also have a currentIndexChanged that passes the text.
  for (QComboBox* combo : {comboInternalJpegOpenMode, comboExternalJpegOpenMode})
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KMO_PrefsPageBrowseModesFormats::jpegKeyActivator);
  // A new default image goes to its own handler, which starts from the chosen view and adapts the
  // decode modes. jpegKeyActivator starts from the switches and modes and adapts the view.
  connect(comboDefaultFileView, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &KMO_PrefsPageBrowseModesFormats::defaultFileViewChanger);

  // The pairing rules may change what was loaded (force the hide box on,
  // move the image shown first off a withheld item); OK stores the result.
  using namespace kmo_bind;
  // Each call row stands below the values it needs. jpegKeyActivator comes after the pairing
  // switches, both paired modes and the default view; run earlier, it would judge a mix of loaded
  // and old values. It already calls HEICJoinKeyActivator, but the HEIC rows are loaded only after
  // that, hence the second call at the end.
  dialog.bind({
      check(cbPNGSupport, pref_key::PNGSupport),
      check(cbTIFFSupport, pref_key::TIFFSupport),
      call([this] { TIFFSupportChanged(); }),
      combo(comboTIFFSupportMode, pref_key::TIFFSupportMode),
      check(gbJoinRawAndJpeg, pref_key::JoinRawAndJpeg),
      check(cbDisableIntJpegIfExtJpeg, pref_key::DisableIntJpegIfExtJpeg),
      combo(comboAloneJpegOpenMode, pref_key::AloneJpegOpenMode),
      combo(comboAlonePNGOpenMode, pref_key::AlonePNGOpenMode),
      combo(comboAloneTIFFOpenMode, pref_key::AloneTIFFOpenMode),
      combo(comboInternalJpegOpenMode, pref_key::InternalJpegOpenMode),
      combo(comboExternalJpegOpenMode, pref_key::ExternalJpegOpenMode),
      check(cbAnalyzeExternalJpegOrientation, pref_key::AnalyzeExternalJpegOrientation),
      combo(comboUseExternalJPEGAsThumbnail, pref_key::UseExternalJPEGAsThumbnail),
      combo(comboDefaultFileView, pref_key::DefaultFileView),
      call([this] { jpegKeyActivator(); }),
      check(gbHEICSupport, pref_key::HEICSupport),
      text(leHEICExtensions, pref_key::HEICExtensions),
      check(cbHEICJoinRAW, pref_key::HEICJoinRAW),
      combo(comboHEICAloneOpenMode, pref_key::HEICAloneOpenMode),
      combo(comboHEICExternalOpenMode, pref_key::HEICExternalOpenMode),
      check(cbHEICPreferThumbnails, pref_key::HEICPreferThumbnails),
      call([this] { HEICJoinKeyActivator(); }),
  });
}

// The chosen check mode is kept while TIFF support is off; it only cannot be edited.
void KMO_PrefsPageBrowseModesFormats::TIFFSupportChanged() {
  const bool on = cbTIFFSupport->isChecked();
  labelTIFFSupportMode->setEnabled(on);
  comboTIFFSupportMode->setEnabled(on);
}

// Derives three enabled states from three switches: HEIC support, RAW+JPEG pairing and RAW+HEIC
// joining. It changes no values, and setEnabled emits neither toggled nor currentIndexChanged, so
// nothing has to be silenced here. Since pairing is one of the inputs, jpegKeyActivator runs this
// too.
void KMO_PrefsPageBrowseModesFormats::HEICJoinKeyActivator() {
  const ffr::heic_enables_t e =
      ffr::heicEnables(gbHEICSupport->isChecked(), gbJoinRawAndJpeg->isChecked(), cbHEICJoinRAW->isChecked());
  comboHEICExternalOpenMode->setEnabled(e.externalOpenMode);
  comboHEICAloneOpenMode->setEnabled(e.aloneOpenMode);
  cbHEICJoinRAW->setEnabled(e.joinRaw);
}

// The rules follow every change they make to its end (a moved default image
// raises its decode mode at once), so the controls take the result
// silently.
void KMO_PrefsPageBrowseModesFormats::jpegKeyActivator() {
  // The controls are copied into a plain struct, the rules change the struct in place, and the
  // result is written back. All reading must be done before the first write, or the rules would
  // see controls that are already half updated.
  ffr::jpeg_choices_t c;
  c.pairing = gbJoinRawAndJpeg->isChecked();
  c.embedded = comboInternalJpegOpenMode->currentIndex();
  c.external = comboExternalJpegOpenMode->currentIndex();
  c.hideInternal = cbDisableIntJpegIfExtJpeg->isChecked();
  // The current enabled state is an input as well as a result, so this method depends on what its
  // previous run left behind and not only on the values shown.
  c.hideInternalEnabled = cbDisableIntJpegIfExtJpeg->isEnabled();
  c.defaultView = comboDefaultFileView->currentIndex();
  // The struct sets the number of items, so comboDefaultFileView needs an item for each index of
  // viewOffered.
  for (int i = 0; i < int(c.viewOffered.size()); ++i)
    c.viewOffered[i] = kmo_combo_offered(comboDefaultFileView, i);

  ffr::jpegKeyActivated(c);

  // The file joining mode is on the Special browse modes page, so a change here also affects a
  // page the user does not see at that moment.
  comboHotFolderJoinFilesMode->setEnabled(c.hotFolderJoinEnabled);
  HEICJoinKeyActivator();
  {
    // Without the blocker, setChecked would emit toggled and enter this method again while the
    // decode modes and the default view still hold their old values. The inner run would then work
    // on a mix of new and old choices. The braces end the blocking right after the write.
    const QSignalBlocker blocker(cbDisableIntJpegIfExtJpeg);
    cbDisableIntJpegIfExtJpeg->setChecked(c.hideInternal);
  }
  // With pairing off, the group box has already disabled its children. Applying the rules' answer
  // then could enable the hide box inside an unticked group, so it is applied only while pairing
  // is on.
  if (c.pairing) cbDisableIntJpegIfExtJpeg->setEnabled(c.hideInternalEnabled);
  comboExternalJpegOpenMode->setEnabled(c.externalEnabled);
  // Both modes may differ from what was read above, as the rules can raise one to suit the default
  // image.
  setIndexSilently(comboInternalJpegOpenMode, c.embedded);
  setIndexSilently(comboExternalJpegOpenMode, c.external);
  // Only items whose state differs are touched. This comes before the index is set, so that the
  // box already offers the right items when the view moves to its final one.
  for (int i = 0; i < int(c.viewOffered.size()); ++i)
    if (c.viewOffered[i] != kmo_combo_offered(comboDefaultFileView, i))
      kmo_combo_offer(comboDefaultFileView, i, c.viewOffered[i]);
  // Written silently, so defaultFileViewChanger does not run; the decode modes set above already
  // fit this view.
  setIndexSilently(comboDefaultFileView, c.defaultView);
}

// Runs when the default image is changed with signals on, usually by the user. Only the view and
// the two paired modes are filled in; the struct's other members keep their initial values and are
// not read back.
void KMO_PrefsPageBrowseModesFormats::defaultFileViewChanger() {
  ffr::jpeg_choices_t c;
  c.defaultView = comboDefaultFileView->currentIndex();
  c.embedded = comboInternalJpegOpenMode->currentIndex();
  c.external = comboExternalJpegOpenMode->currentIndex();
  ffr::defaultViewChosen(c);
  // The modes are written silently, so this does not lead on to jpegKeyActivator through their
  // signals. The view itself is not written back: the choice just made stands.
  setIndexSilently(comboInternalJpegOpenMode, c.embedded);
  setIndexSilently(comboExternalJpegOpenMode, c.external);
}
