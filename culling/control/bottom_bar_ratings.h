#pragma once
// The bottom bar's rating, reject and label controls: they show the current
// file's rating and label, take the label style's colours and names, follow
// the XMP controls' enabling, and turn clicks into rating and label
// commands.
#include <QObject>

#include "culling/control/culling_parts.h"

class KMO_RatingCommands;
class KMO_WindowCulling;

class KMO_BottomBarRatings : public QObject {
  Q_OBJECT

 public:
  // Clicks go to `ratings` while the XMP work of `host` may write.
  KMO_BottomBarRatings(const kmo_culling_parts_t& parts, KMO_WindowCulling& host,
                       KMO_RatingCommands& ratings);

  // The rating buttons show `rating` (-1 rejected, 0 none).
  void setBottomBarRatingButtons(int rating, bool force);
  // The reject button shows when "ShowXMPRejectButton" is on.
  void setBottomBarRejectButton();
  // The rating, reject and label buttons enabled or disabled, with `clear`
  // also unchecked.
  void bottomBarRatingLabelEnable(bool enable, bool clear);
  // The label indicator and label buttons.
  void setBottomBarLabel(int label, bool force);
  void setBottomLabelEditorColorAndTooltip();
  // Forgets the rating and label the bar and the XMP panel last showed, so
  // that the next show sets them anew.
  void clearXMPButtonsCache();
  void clearBottomBarShownValues();

 public slots:
  // A rating or label button's click; the button carries its value.
  void bottomBarRatingAction();
  void bottomBarLabelAction();

 private:
  const kmo_culling_parts_t w_;
  KMO_WindowCulling& host_;
  KMO_RatingCommands& ratings_;
};
