// The bottom bar's rating, reject and label controls: they show the current
// file's rating and label, take the label style's colours and names, follow
// the XMP controls' enabling, and turn clicks into rating and label
// commands. Each show is skipped when the value on the buttons is the same,
// remembered on the buttons themselves (value + 20; 0 = nothing shown).
#include "culling/control/bottom_bar_ratings.h"

#include <QPushButton>
#include <QVariant>
#include <iterator>

#include "app/base/kmo_fontinfo.h"
#include "culling/control/rating_commands.h"
#include "culling/control/window_culling.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_gi_xmp_window.h"
#include "prefs/base/kmo_interface_style.h"
#include "shortcuts/base/kmo_keyact.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "xmp/kmo_xmpw_config.h"

namespace {

constexpr int kBarRejectButton = 0;
constexpr int kNoRatingButton = 1;
constexpr int kFirstStar = 2;  // ratingButtons: reject, no rating, then one to five stars
// An unset property reads as 0, so the offset keeps real values away from it: reject (-1) is
// stored as 19, no rating as 20, five stars as 25.
constexpr int kShownOffset = 20;

// The name of label 1 to 5 in the style's list, the position clamped into it.
QString labelName(const QStringList& names, int label) {
  // Without this return qBound would get an upper limit of -1 and at() would read from an empty
  // list. With five names, label 7 gives index 4, the last name.
  if (names.isEmpty()) return QString();
  return names.at(qBound(0, label - 1, names.size() - 1));
}

}  // namespace

KMO_BottomBarRatings::KMO_BottomBarRatings(const kmo_culling_parts_t& parts, KMO_WindowCulling& host,
                                           KMO_RatingCommands& ratings)
    : QObject(nullptr), w_(parts), host_(host), ratings_(ratings) {}

void KMO_BottomBarRatings::setBottomBarRatingButtons(int rating, bool force) {
  KMO_BB_Button* noRating = w_.gui.bottomBar.ratingButtons[kNoRatingButton];
  // The no-rating button carries the memory for the whole row, so without it nothing is shown.
  // Passing force sets the buttons even when the remembered value matches.
  if (!noRating || (!force && noRating->property("prevrating").toInt() == rating + kShownOffset)) return;
  if (KMO_BB_Button* reject = w_.gui.bottomBar.ratingButtons[kBarRejectButton])
    reject->setChecked(rating == -1);
  // Stars fill up to the rating: 3 checks the buttons at indexes 2 to 4, while 0 and -1 leave all
  // five unchecked.
  for (int star = 1; star <= 5; ++star)
    if (KMO_BB_Button* b = w_.gui.bottomBar.ratingButtons[kFirstStar + star - 1])
      b->setChecked(rating >= star);
  noRating->setProperty("prevrating", rating + kShownOffset);
}

void KMO_BottomBarRatings::setBottomBarRejectButton() {
  if (KMO_BB_Button* reject = w_.gui.bottomBar.ratingButtons[kBarRejectButton])
    reject->setVisible(prefInt(w_.prefs, pref_key::ShowXMPRejectButton) > 0);
}

void KMO_BottomBarRatings::bottomBarRatingLabelEnable(bool enable, bool uncheck) {
  for (int i = 0; i < int(std::size(w_.gui.bottomBar.ratingButtons)); ++i)
    if (KMO_BB_Button* b = w_.gui.bottomBar.ratingButtons[i]) {
      b->setEnabled(enable);
      if (uncheck && i != kNoRatingButton) b->setChecked(false);
    }
  for (int i = 0; i < int(std::size(w_.gui.bottomBar.labelButtons)); ++i)
    if (KMO_BB_Button* b = w_.gui.bottomBar.labelButtons[i]) {
      b->setEnabled(enable);
      // Button 0 clears the label and is not checked for a label, so only 1 to 5 are reset,
      // together with the "buttonchecked" property that setBottomBarLabel keeps in step.
      if (uncheck && i > 0) {
        b->setChecked(false);
        b->setProperty("buttonchecked", 0);
      }
    }
  // The unchecked buttons no longer match the remembered values. If those stayed, the next show of
  // the same rating or label would be skipped and the buttons would remain unchecked.
  if (uncheck) clearBottomBarShownValues();
}

void KMO_BottomBarRatings::setBottomBarLabel(int label, bool force) {
  KMO_BB_Button* indicator = w_.gui.bottomBar.labelIndicator;
  if (!indicator) return;
  // The configuration's generation is compared along with the label, so a change of generation
  // redraws the indicator even when the label number is the same.
  const int version = int(w_.xmpConfig.generation) + kShownOffset;
  if (!force && indicator->property("xmpversion").toInt() == version &&
      indicator->property("prevlabel").toInt() == label + kShownOffset)
    return;
  const QStringList names = w_.xmpConfig.xmpLabels();
  const QStringList colours = KMO_GI_XMPWindow::getColorForLabel(label);
  // value() gives an empty string for a position past the end of the list, where at() would not be
  // allowed.
  indicator->applyColors(colours.value(2), colours.value(2),
                         w_.style.styleTable.value(QStringLiteral("statusbar_color")));
  indicator->setToolTip(tr("XMP Label: %1").arg(label > 0 ? labelName(names, label) : tr("No Label")));
  for (int k = 1; k <= 5; ++k)
    if (KMO_BB_Button* b = w_.gui.bottomBar.labelButtons[k]) {
      b->setChecked(label == k);
      b->setProperty("buttonchecked", label == k ? 1 : 0);
    }
  indicator->setProperty("xmpversion", version);
  indicator->setProperty("prevlabel", label + kShownOffset);
}

void KMO_BottomBarRatings::setBottomLabelEditorColorAndTooltip() {
  const QStringList names = w_.xmpConfig.xmpLabels();
  const QString third = w_.style.styleTable.value(QStringLiteral("statusbar_color"));
  // Button i takes name i - 1, hence the bound by the size of the list: with three names, buttons
  // 0 to 3 are set and 4 and 5 keep their colours and tooltips.
  for (int i = 0; i <= 5 && i <= names.size(); ++i) {
    KMO_BB_Button* b = w_.gui.bottomBar.labelButtons[i];
    if (!b) continue;
    const QStringList colours = KMO_GI_XMPWindow::getColorForLabel(i);
    b->applyColors(colours.value(0), colours.value(2), third);
    b->setToolTip(i == 0 ? tr("Clear Label") : tr("Set XMP Label to: %1").arg(names.at(i - 1)));
  }
  // The indicator's tooltip also holds a label name, so it is written again here. This leaves
  // "prevlabel" alone, as the label shown has not changed.
  const int shown = w_.gui.xmpWindow ? w_.gui.xmpWindow->getLabel() : 0;
  if (prefInt(w_.prefs, pref_key::UseXMP) > 0 && shown > 0 && w_.gui.bottomBar.labelIndicator)
    w_.gui.bottomBar.labelIndicator->setToolTip(tr("XMP Label: %1").arg(labelName(names, shown)));
}

void KMO_BottomBarRatings::clearBottomBarShownValues() {
  // Resetting "prevlabel" is enough to force a redraw, since setBottomBarLabel skips only when
  // both the label and the version match.
  if (KMO_BB_Button* indicator = w_.gui.bottomBar.labelIndicator) indicator->setProperty("prevlabel", 0);
  if (KMO_BB_Button* noRating = w_.gui.bottomBar.ratingButtons[kNoRatingButton])
    noRating->setProperty("prevrating", 0);
}

void KMO_BottomBarRatings::clearXMPButtonsCache() {
  clearBottomBarShownValues();
  if (w_.gui.xmpWindow) {
    w_.gui.xmpWindow->shownRating = -10;
    w_.gui.xmpWindow->shownLabel = -10;
  }
}

void KMO_BottomBarRatings::bottomBarRatingAction() {
  // sender() is null when the slot is called directly and not through a signal, and then nothing
  // happens.
  const auto* button = qobject_cast<const QPushButton*>(sender());
  if (!button || !host_.culling.xmpWritable()) return;
  const int rating = button->property("rating").toInt();
  if (rating < -1) return;
  if (w_.gui.xmpWindow) w_.gui.xmpWindow->setRating(rating, true);
  // A click can toggle a checkable button by itself. Clicking star 3 while 3 is already shown
  // would be skipped by the remembered value, so the show is forced to put the row right before
  // the command runs.
  setBottomBarRatingButtons(rating, true);
  ratings_.ratingChanged(rating);
}

void KMO_BottomBarRatings::bottomBarLabelAction() {
  const auto* button = qobject_cast<const QPushButton*>(sender());
  if (!button || !host_.culling.xmpWritable()) return;
  const int label = button->property("label").toInt();
  // Labels have no counterpart to the reject value -1, so any negative number is refused; 0 passes
  // and clears the label.
  if (label < 0) return;
  if (w_.gui.xmpWindow) w_.gui.xmpWindow->setLabel(label, true);
  setBottomBarLabel(label, true);
  ratings_.labelChanged(label);
}

// The meta-object code calls the slots, which use the window: it is
// compiled here, with them, and not with the library's other meta-object
// code that programs without the window link.
#include "moc_bottom_bar_ratings.cpp"
