#pragma once
// The window's answers to the screens' device pixel ratio: thumbnails and
// icons for the largest ratio of the desktop, and the image views at the
// ratio of the screen the window is on.
#include <QList>

#include <functional>

class KMO_WindowPrivate;
struct kmo_screen_ratio_t;

class KMO_WindowScreens {
 public:
  explicit KMO_WindowScreens(KMO_WindowPrivate& state);

  // The thumbnails and icons follow the largest ratio of the screens,
  // keeping the user's place in the filmstrip.
  void evaluateScreenRetina();
  // The metadata workers make thumbnails for `ratio` from now on, the
  // cached ones dropped; nothing when the thumbnails have that ratio.
  void applyThumbnailPixelRatio(double ratio);
  // Once started, the image views take the ratio of the window's screen
  // (logical pixels when the preferences ask for them).
  void changeMainScreenRetina();
  // Test code only: the screens with their device pixel ratios, and the
  // window's own ratio, instead of the desktop's; null asks the desktop.
  void setScreenRatiosForTest(std::function<QList<kmo_screen_ratio_t>()> screens);
  void setWindowPixelRatioForTest(std::function<qreal()> ratio);

 private:
  KMO_WindowPrivate* const d;
};
