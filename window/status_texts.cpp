// The bottom bar's texts for the open file and the selection, the window
// title and the counts in the thumbnail grid's title bar.
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QStyle>
#include <QVariant>

#include <algorithm>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "panels/base/status_bar_items.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_gi_xmp_window.h"
#include "processing/raw_processor.h"
#include "services/layout_ports.h"
#include "thumbnails/base/selection_stats_same.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "window/base/image_selection_buttons.h"
#include "window/base/status_text_rules.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"
#include "window/status_texts.h"

namespace {

// Re-applies the style sheets that select on a dynamic property.
void repolish(QWidget* w) {
  // Qt does not evaluate property selectors again when a dynamic property changes; removing and
  // reapplying the style forces it.
  w->style()->unpolish(w);
  w->style()->polish(w);
}

// Shortens in the middle, so both the start of a path and its file name stay readable. The room is
// the label's maximum width less 6 pixels, not its current width, so the result does not depend on
// the layout of the moment.
void setElided(QLabel* label, const QString& text) {
  if (!label) return;
  const QString native = QDir::toNativeSeparators(text);
  label->setText(label->fontMetrics().elidedText(native, Qt::ElideMiddle, label->maximumWidth() - 6));
}

void setLabelText(QLabel* label, const QString& text) {
  if (label) label->setText(text);
}

// Null while there is no grid; callers test the result.
KMO_ViewTitle* primaryTitle(const kmo_gui_t& gui) {
  return gui.viewGrid ? gui.viewGrid->title(-1) : nullptr;
}

}  // namespace

// The angle is kept as a property on the indicator itself, beside the batch flag. The display
// function builds the text from both, so the two setters can be called in either order.
void KMO_StatusTexts::updateStatusBarRotation(int angle) {
  if (!d->gui.bottomBar.rotationAngle) return;
  d->gui.bottomBar.rotationAngle->setProperty("angle", angle);
  updateStatusBarRotationDisplay();
}

void KMO_StatusTexts::updateStatusBarRotationBatch(bool batch) {
  if (!d->gui.bottomBar.rotationAngle) return;
  if (d->gui.bottomBar.rotationAngle->property("batchmode").toBool() != batch)
    qDebug() << "Bottom bar batch mode" << (batch ? "on" : "off");
  d->gui.bottomBar.rotationAngle->setProperty("batchmode", batch);
  updateStatusBarRotationDisplay();
}

// A property not set yet reads as 0 or false, so the indicator starts as angle 0 outside batch
// mode.
void KMO_StatusTexts::updateStatusBarRotationDisplay() {
  KMO_BB_VariableTextButton* indicator = d->gui.bottomBar.rotationAngle;
  if (!indicator) return;
  const kmo_indicator_text_t t = kmo_rotationIndicatorText(indicator->property("angle").toInt(),
                                                           indicator->property("batchmode").toBool());
  indicator->setToolTip(t.toolTip);
  indicator->setText(t.text);
}

// A negative angle means the rotation is not to be changed. The load time stays as it is unless
// kmo_loadTimeText reports a change.
void KMO_StatusTexts::updateStatusBar(float processingMs, int angle) {
  bool changes = false;
  const QString text = kmo_loadTimeText(processingMs, &changes);
  if (changes) setLabelText(d->gui.bottomBar.loadTime, text);
  if (angle >= 0) updateStatusBarRotation(angle);
}

// Switches the rating and label buttons between showing one file and showing what a selection has
// in common. The last state shown is kept in properties of the first rating button and the first
// label button, so repeated calls with the same values skip the costly restyling. In the flags,
// bit 0 says that the selection shares one rating and bit 1 that it shares one label.
void KMO_StatusTexts::updateStatusBarRatingLabelBatch(bool batch, const selectionStatsSame& same) {
  kmo_bottom_bar_t& bb = d->gui.bottomBar;
  KMO_BB_Button* reject = bb.ratingButtons[0];
  KMO_BB_Button* clearLabel = bb.labelButtons[0];
  if (!reject || !clearLabel) return;
  const unsigned bits = unsigned(same.flags);
  if (!batch) {
    if (reject->property("batchmode").toBool()) {
      // Replaces the values of the last batch, so that a following one, say with rating 3 and bit
      // 0 set, is seen as different and drawn again.
      reject->setProperty("rvalue", -3);
      reject->setProperty("mvbits", 0u);
      reject->setProperty("batchmode", false);
      for (int star = 1; star <= 5; ++star)
        if (bb.ratingButtons[star + 1]) bb.ratingButtons[star + 1]->setIcon(bb.starIcon);
      if (reject->property("bmode").toInt() != 0) {
        reject->setProperty("bmode", 0);
        repolish(reject);
      }
    }
    // The rating half and the label half keep separate batch flags, so this one is tested by
    // itself.
    if (!clearLabel->property("batchmode").toBool()) return;
    clearLabel->setProperty("lvalue", -3);
    clearLabel->setProperty("mvbits", 0u);
    clearLabel->setProperty("batchmode", false);
    if (KMO_BB_Button* indicator = bb.labelIndicator) {
      indicator->styleTemplate = d->style.styleTable.value(QStringLiteral("labelButtonStyle"));
      indicator->fontSize = d->fonts.bottomBarFontSize;
      // Back to the label shown in the XMP window, or to label 0 when that window does not exist.
      const QStringList colors =
          KMO_GI_XMPWindow::getColorForLabel(d->gui.xmpWindow ? d->gui.xmpWindow->getLabel() : 0);
      indicator->applyColors(colors.value(0), colors.value(1),
                             d->style.styleTable.value(QStringLiteral("statusbar_color")));
      indicator->setProperty("bmode", 0);
      repolish(indicator);
    }
    for (int n = 1; n <= 5; ++n)
      if (KMO_BB_Button* b = bb.labelButtons[n]) {
        b->setProperty("bmode", 0);
        repolish(b);
      }
    return;
  }

  reject->setProperty("batchmode", true);
  if (!(reject->property("mvbits").toUInt() == bits && reject->property("rvalue").toInt() == same.rating)) {
    reject->setProperty("rvalue", same.rating);
    reject->setProperty("mvbits", bits);
    const bool oneRating = bits & 1;
    // With a shared rating of 3, stars 1 to 3 get the bold icon and 4 and 5 the plain one. With
    // mixed ratings all five are plain.
    for (int star = 1; star <= 5; ++star)
      if (KMO_BB_Button* b = bb.ratingButtons[star + 1])
        b->setIcon(oneRating && same.rating >= star ? bb.boldAsteriskIcon : bb.asteriskIcon);
    // 2 marks the reject button as active, when the whole selection shares rating -1; 1 is the
    // ordinary batch look.
    const int bmode = oneRating && same.rating == -1 ? 2 : 1;
    if (reject->property("bmode").toInt() != bmode) {
      reject->setProperty("bmode", bmode);
      repolish(reject);
    }
  }
  if (clearLabel->property("mvbits").toUInt() == bits && clearLabel->property("lvalue").toInt() == same.label)
    return;
  clearLabel->setProperty("batchmode", true);
  clearLabel->setProperty("lvalue", same.label);
  clearLabel->setProperty("mvbits", bits);
  // A shared label of 0 does not count as one label: the indicator then gets the disabled style,
  // as it does for mixed labels.
  const bool oneLabel = same.label > 0 && (bits & 2);
  const int m = oneLabel ? 2 : 1;
  for (int n = 1; n <= 5; ++n)
    if (KMO_BB_Button* b = bb.labelButtons[n]) {
      // For a shared label 2, button 2 gets mode 2 and the others 1. With mixed labels `m` is 1,
      // so no button stands out even if same.label happens to match its number.
      b->setProperty("bmode", n == same.label ? m : 1);
      repolish(b);
    }
  if (KMO_BB_Button* indicator = bb.labelIndicator) {
    indicator->styleTemplate = d->style.styleTable.value(
        oneLabel ? QStringLiteral("labelButtonStyle") : QStringLiteral("labelButtonStyleDisabled"));
    indicator->fontSize = d->fonts.bottomBarFontSize;
    const QStringList colors = KMO_GI_XMPWindow::getColorForLabel(oneLabel ? same.label : 0);
    indicator->applyColors(colors.value(0), colors.value(1),
                           d->style.styleTable.value(QStringLiteral("statusbar_color")));
    indicator->setProperty("bmode", m);
    repolish(indicator);
  }
}

// The button order here must match that of state.buttons, since both are read with the same index.
void KMO_StatusTexts::applyImageSelectionButtons(const kmo_image_selection_t& state) {
  kmo_bottom_bar_t& bb = d->gui.bottomBar;
  KMO_BB_FixedTextButton* buttons[3] = {bb.viewRaw, bb.viewInternalJpeg, bb.viewExternalJpeg};
  for (int i = 0; i < 3; ++i) {
    KMO_BB_FixedTextButton* b = buttons[i];
    if (!b) continue;
    const kmo_image_button_t& s = state.buttons[i];
    b->setText(s.letter);
    b->setVisible(!s.hidden);
    // A hidden button keeps its former enabled and checked state; its text has been set already.
    if (s.hidden) continue;
    b->setEnabled(s.enabled);
    b->setChecked(s.checked);
  }
}

void KMO_StatusTexts::updateImageSelectionButtons() {
  kmo_bottom_bar_t& bb = d->gui.bottomBar;
  KMO_ViewTitle* title = primaryTitle(d->gui);
  // Without a file the three buttons are shown but disabled, and the title loses its file type.
  // The selector's width is recalculated after the buttons have become visible.
  if (d->context.currentFile().isEmpty()) {
    for (KMO_BB_FixedTextButton* b : {bb.viewRaw, bb.viewInternalJpeg, bb.viewExternalJpeg})
      if (b) {
        b->setEnabled(false);
        b->setVisible(true);
      }
    if (bb.rawJpegSelector) bb.rawJpegSelector->recalcWidth(0);
    if (title) title->setFileType(QString());
    return;
  }
  // Without a raw processor the flags stay 0, and without an opening road the shown index is -1;
  // the rule below gets these as its no-image input.
  quint32 flags[3] = {0, 0, 0};
  if (d->rawProcessor)
    for (int i = 0; i < 3; ++i) flags[i] = d->rawProcessor->images[i].flags;
  const int shown = d->openingRoad ? d->openingRoad->state().currentImageIndex : -1;
  const kmo_image_selection_t state = kmo_imageSelectionButtons(
      flags, shown,
      d->gui.bottomBar.bar && bar_ ? bar_->statusBarItem(QString::fromLatin1(kStatusBarTextBehaviourKey))
                                   : 0);
  applyImageSelectionButtons(state);
  if (title) title->setFileType(state.viewFileType);
  // Runs after the buttons have been applied, with the width mask that belongs to the same state.
  if (bb.rawJpegSelector) bb.rawJpegSelector->recalcSelected(unsigned(state.widthMask));
}

void KMO_StatusTexts::updateTitleBarImageCounts(int shown, int total, int selected) {
  setLabelText(d->gui.gridHeaderLabel2, kmo_gridTitleCounts(shown, total, selected));
}

void KMO_StatusTexts::updateStatusBarSelectionStatus(bool checked) {
  setLabelText(d->gui.bottomBar.fileNameSelected, checked ? QStringLiteral("Sel") : QString());
}

void KMO_StatusTexts::updateStatusBarFoldername(const QString& folder) {
  setElided(d->gui.bottomBar.folderName, folder);
}

// Has three outcomes. A given name is shown at once without image details, and wins even over
// `clear`; otherwise a loaded image supplies name, folder and size; otherwise the texts are
// emptied. The first and the last also disable the zoom controls.
void KMO_StatusTexts::updateStatusBarFilename(bool clear, const QString& name) {
  kmo_bottom_bar_t& bb = d->gui.bottomBar;
  KMO_ViewTitle* title = primaryTitle(d->gui);
  KMO_RawProcessor* p = d->rawProcessor.get();
  const bool anyReady =
      p && (p->images[0].holdsData() || p->images[1].holdsData() || p->images[2].holdsData());
  // A file that opened but has no image to show is still the shown file:
  // the title and the bar name it as they name every other file.
  const QString current = d->context.currentFile();
  // The repeated call carries the name and so takes the first branch below; this relies on the
  // current path having a file name part.
  if (name.isEmpty() && !clear && !anyReady && !current.isEmpty()) {
    updateStatusBarFilename(false, QFileInfo(current).fileName());
    return;
  }
  if (!name.isEmpty()) {
    d->window->widget().setWindowTitle(name);
    if (title) title->setFilename0(name);
    d->window->widget().setWindowFilePath(name);
    setElided(bb.fileName, name);
    setElided(bb.folderName, d->context.currentFolder());
    setLabelText(bb.imageSize, QString());
    if (bb.zoomRatio) bb.zoomRatio->setText(QString());
  } else if (!clear && anyReady) {
    // Keeps the index within the three images; -1, no image chosen, becomes 0.
    const int index = std::clamp(d->openingRoad ? d->openingRoad->state().currentImageIndex : 0, 0, 2);
    const SubImage_data& image = p->images[index];
    const QFileInfo info(image.name);
    d->window->widget().setWindowTitle(info.fileName());
    if (title) title->setFilename0(info.fileName());
    d->window->widget().setWindowFilePath(image.name);
    setElided(bb.fileName, info.fileName());
    setElided(bb.folderName, info.absolutePath());
    const int width = int(image.sliced.descr.width);
    const int height = int(image.sliced.descr.height);
    // The product is formed in 64 bits: 50000 x 50000 is 2,500,000,000, which is more than a
    // 32-bit int can hold.
    setLabelText(bb.imageSize, kmo_imageSizeText(index, width, height, qint64(width) * height, image.scale));
    updateImageSelectionButtons();
    // Returns before the zoom controls are disabled below, because here there is an image to zoom.
    return;
  } else {
    setLabelText(bb.fileName, QString());
    setLabelText(bb.folderName, QString());
    setLabelText(bb.imageSize, QString());
    d->window->widget().setWindowTitle(QStringLiteral("Kelmora"));
    if (title) title->setFilename0(QString());
    d->window->widget().setWindowFilePath(QString());
    if (bb.zoomRatio) bb.zoomRatio->setText(QString());
  }
  // Reached when only a name is shown or the texts were cleared.
  if (bb.zoomRatio && bb.zoomRatio->isEnabled()) bb.zoomRatio->setEnabled(false);
  if (bb.zoomIn) bb.zoomIn->setEnabled(false);
  if (bb.zoomOut) bb.zoomOut->setEnabled(false);
}

// Keeps a pointer to the window's state without owning it, so the state has to outlive this
// object.
KMO_StatusTexts::KMO_StatusTexts(KMO_WindowPrivate& state) : d(&state) {}
