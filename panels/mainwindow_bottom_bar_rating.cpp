// The bottom bar's rating buttons: the rating they show and whether the
// rating, reject and label buttons can be used.
#include <QVariant>

#include "app/kmo_mainwindow.h"
#include "panels/kmo_bb_button.h"

namespace {
constexpr int kRejectButton = 0;
constexpr int kFirstStar = 2;  // ratingButtons: reject, clear, then one to five stars
}  // namespace

void KMO_MainWindow::setBottomBarRatingButtons(int rating, bool force) {
  KMO_BB_Button* reject = gui.bottomBar.ratingButtons[kRejectButton];
  if (!reject || (!force && reject->property("rating").isValid() && reject->property("rating").toInt() == rating))
    return;
  reject->setProperty("rating", rating);
  reject->setChecked(rating == -1);
  for (int star = 1; star <= 5; ++star)
    if (KMO_BB_Button* b = gui.bottomBar.ratingButtons[kFirstStar + star - 1]) b->setChecked(rating >= star);
}

void KMO_MainWindow::bottomBarRatingLabelEnable(bool enable, bool clear) {
  for (KMO_BB_Button* b : gui.bottomBar.ratingButtons)
    if (b) {
      b->setEnabled(enable);
      if (clear) b->setChecked(false);
    }
  for (KMO_BB_Button* b : gui.bottomBar.labelButtons)
    if (b) {
      b->setEnabled(enable);
      if (clear) b->setChecked(false);
    }
  if (clear && gui.bottomBar.ratingButtons[kRejectButton])
    gui.bottomBar.ratingButtons[kRejectButton]->setProperty("rating", QVariant());
}
