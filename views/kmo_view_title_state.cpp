// The title bar's file identity, lock, processing preset and style.
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QPushButton>
#include <QStringList>
#include <QVariant>

#include "app/base/kmo_fontinfo.h"
#include "views/kmo_copy_settings_mask_dialog.h"
#include "views/kmo_view_title.h"
#include "views/kmo_views_resources.h"

namespace {
// Keeps a title bar's file identity in the label itself: path, name, type and sub-image index are
// dynamic properties of fileNameLabel, and the labels and buttons are refreshed from them.
// setFilename2 stores type and index and hands over to setFilename1, which stores the path and
// updates the widgets; clearFile takes the same route with empty values and resets the preset. The
// preset's tip is composed by makePresetTip but reaches the button only through updatePresetTip,
// so it has to be made first. Widget pointers may be null and are checked before use.
const char kFullPath[] = "_fullpath";

// The icon file of a tone: "-gray" on dark backgrounds, "-white" on middle
// tones, the plain one on light backgrounds.
QString toneIcon(const QString& name, int tone) {
  // Tone 19 still gives "-gray", 20 to 116 give "-white" and 117 upwards no suffix, so "zoom-plus"
  // at tone 50 becomes ":/svg/zoom-plus-white.svg".
  const char* suffix = tone < 20 ? "-gray" : tone < 117 ? "-white" : "";
  return QStringLiteral(":/svg/%1%2.svg").arg(name, QLatin1String(suffix));
}

// An icon with the tone's image, and a disabled image when one is named.
QIcon zoomIcon(const QString& name, int tone) {
  QIcon icon(toneIcon(name, tone));
  // There is a single threshold here, so tones 19 and 116 share the "-lightgray" image although
  // their normal images differ.
  const char* disabled = tone < 117 ? "-lightgray" : "-darkgray";
  icon.addFile(QStringLiteral(":/svg/%1%2.svg").arg(name, QLatin1String(disabled)), QSize(), QIcon::Disabled);
  return icon;
}
}  // namespace

// Empty means no label or no file; a property that was never set also reads as an empty string.
QString KMO_ViewTitle::fullPath() const {
  return fileNameLabel ? fileNameLabel->property(kFullPath).toString() : QString();
}

void KMO_ViewTitle::setFilename2(const QString& path, const QString& type, int subImage) {
  if (fileNameLabel) {
    fileNameLabel->setProperty("_type", type);
    // The index is stored one higher than it is passed: sub-image 0 is kept as 1, and the -1 from
    // clearFile as 0.
    fileNameLabel->setProperty("_index", subImage + 1);
  }
  // This has to follow the two properties, because setFilename1 reads "_type" back to fill the
  // type label.
  setFilename1(path);
}

// Leaves "_type" and "_index" as they are, so a direct call shows the new path with the type
// stored last.
void KMO_ViewTitle::setFilename1(const QString& path) {
  const bool present = !path.isEmpty();
  if (fileNameLabel) {
    const QString name = QFileInfo(path).fileName();
    fileNameLabel->setProperty(kFullPath, path);
    fileNameLabel->setProperty("_filename", name);
    fileNameLabel->setText(present ? name : QString());
    setFileType(present ? fileNameLabel->property("_type").toString() : QString());
  }
  if (clearButton) {
    clearButton->setEnabled(present);
    clearButton->setVisible(present);
  }
  for (QPushButton* button : {copyBackButton, swapButton})
    if (button) button->setEnabled(present);
}

// Changes the visible text only; fullPath() and the "_filename" property still describe the file
// set before.
void KMO_ViewTitle::setFilename0(const QString& name) {
  if (fileNameLabel) fileNameLabel->setText(name);
}

void KMO_ViewTitle::setFileType(const QString& type) {
  if (!fileTypeLabel) return;
  fileTypeLabel->setText(type);
  fileTypeLabel->setVisible(!type.isEmpty());
}

void KMO_ViewTitle::clearFile() {
  setFilename2(QString(), QString(), -1);
  preset = raw_processing_preset_t();
  presetTip.clear();
  if (copySettingsButton) copySettingsButton->setEnabled(false);
  // Passing sameCamera as true selects the empty tooltip, so a cleared window does not complain
  // about a different camera.
  updatePresetTip(false, true);
}

void KMO_ViewTitle::setLocked(bool locked) {
  if (lockButton) {
    // Keeps setChecked from emitting toggled signals when the state is set from code. The former
    // blocking state is restored rather than plain false, so an outer block stays in force.
    const bool blocked = lockButton->blockSignals(true);
    lockButton->setChecked(locked);
    lockButton->blockSignals(blocked);
  }
  for (QPushButton* button : {plusButton, minusButton, zoomButton})
    if (button) button->setEnabled(!locked);
}

void KMO_ViewTitle::makePresetTip() {
  if (!(preset.flags & raw_processing_preset_t::VALID)) {
    presetTip.clear();
    return;
  }
  QStringList lines = {QStringLiteral("Copy RAW settings to main window"), QStringLiteral("Preset settings:"),
                       QStringLiteral("Exposure: %1EV").arg(double(preset.exposure), 0, 'f', 1)};
  if (!preset.curveName.isEmpty()) lines << QStringLiteral("Contrast: %1").arg(preset.curveName);
  if (!preset.wbName.isEmpty()) lines << QStringLiteral("WB: %1").arg(preset.wbName);
  lines << QStringLiteral("Use Alt-Click to selective apply") << QStringLiteral("Use Shift-Click to apply WB only");
  // The break tags make Qt show the tooltip as rich text with one entry per line.
  presetTip = lines.join(QLatin1String("<br/>"));
}

void KMO_ViewTitle::updatePresetTip(bool enabled, bool sameCamera) {
  if (!copySettingsButton) return;
  if (enabled)
    copySettingsButton->setToolTip(presetTip);
  else if (!sameCamera && (preset.flags & raw_processing_preset_t::VALID))
    copySettingsButton->setToolTip(QStringLiteral("Copy settings disabled: different camera or mode"));
  else
    copySettingsButton->setToolTip(QString());
}

void KMO_ViewTitle::updatePresetButton(bool enable, const raw_processing_preset_t& current) {
  if (!copySettingsButton) return;
  const bool sameCamera = preset.make == current.make && preset.model == current.model;
  copySettingsButton->setEnabled(enable && sameCamera);
  // sameCamera is passed separately so that the tip can tell the two reasons for a disabled button
  // apart: only a camera mismatch is explained to the user.
  updatePresetTip(enable && sameCamera, sameCamera);
}

void KMO_ViewTitle::applyStyle(const QHash<QString, QString>& styles, const QHash<QString, QString>& dialogStyles,
                               const kmo_fontinfo_t& fontinfo) {
  // Must run before the icons below are created, since their ":/svg/" paths resolve only once the
  // resources are registered.
  kmo_initViewsResources();
  const QFontMetrics& metrics = fontinfo.sideBarMetrics;
  const int tone = fontinfo.backgroundTone;
  setStyleSheet(styles.value(QStringLiteral("multiWindowTitleBarStyle")));
  setFixedHeight(2 * fontinfo.sideBarLineHeight);
  if (fileTypeLabel) fileTypeLabel->setStyleSheet(styles.value(QStringLiteral("multiWindowTitleBarFileTypeStyle")));

  const QString white = styles.value(QStringLiteral("multiWindowWhiteButtonStyle"));
  for (int i = 0; i < 3; ++i)
    for (QPushButton* button : {copyButtons[i], copyNextButtons[i]})
      if (button) button->setStyleSheet(white);
  for (QPushButton* button : {copyBackButton, swapButton, copySettingsButton, clearButton})
    if (button) button->setStyleSheet(white);
  // Stored as well as applied, because maskDialog can still be null at this point.
  maskDialogStyles = dialogStyles;
  maskDialogFontSize = fontinfo.bottomBarFontSize;
  maskDialogStyled = true;
  if (maskDialog) maskDialog->applyStyle(dialogStyles, fontinfo.bottomBarFontSize);

  if (lockButton) {
    QIcon icon(toneIcon(QStringLiteral("lock-open"), tone));
    // The closed lock is the icon's On image, so checking the button in setLocked switches the
    // picture without further code.
    icon.addFile(toneIcon(QStringLiteral("lock-closed"), tone), QSize(), QIcon::Normal, QIcon::On);
    lockButton->setIcon(icon);
    lockButton->setStyleSheet(styles.value(QStringLiteral("multiWindowWhiteIconStyle")));
    // Widths are measured in letters of the side bar font, so the buttons grow with the font size.
    lockButton->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("WWW")));
  }
  const QString sameBackground = styles.value(QStringLiteral("multiWindowWhiteIconStyleSameBG"));
  const struct {
    QPushButton* button;
    const char* name;
  } zoomButtons[] = {{minusButton, "zoom-minus"}, {plusButton, "zoom-plus"}};
  for (const auto& zoom : zoomButtons) {
    if (!zoom.button) continue;
    zoom.button->setIcon(zoomIcon(QLatin1String(zoom.name), tone));
    zoom.button->setStyleSheet(sameBackground);
    zoom.button->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("WW")));
  }
  if (zoomButton) {
    zoomButton->setStyleSheet(styles.value(QStringLiteral("multiWindowWhiteBlackButtonStyle")));
    zoomButton->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("WWWWI")));
  }
  if (zoomBox) zoomBox->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("WWWWWWWWW")));
}
