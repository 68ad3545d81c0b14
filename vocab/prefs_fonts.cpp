// Interface font sizes from the font-step preferences.
#include <algorithm>
#include <iterator>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Sizes rise with the step; the functions below turn a preference into an index here.
constexpr int kBottomBarFontSizes[] = {14, 16, 18};
constexpr int kSideBarFontSizes[] = {10, 12, 14, 16, 18};
constexpr int kDialogsFontSizes[] = {10, 12, 14, 16, 18};
constexpr int kMenusFontSizes[] = {10, 12, 14, 16, 18};

template <size_t N>
constexpr int at(const int (&table)[N], int index) {
  // An index outside the table takes the nearest end, so bottom bar step 9 still gives 18.
  return table[std::clamp<int>(index, 0, static_cast<int>(N) - 1)];
}

// Steps 1.. map to the side-panel sizes; 0 or less keeps the caller's size.
int captionFont(int step) { return step <= 0 ? -1 : at(kSideBarFontSizes, step - 1); }

}  // namespace

int KMO_Prefs::bottomBarHeightPx() { return 24; }

int KMO_Prefs::bottomBarFont() const {
  return at(kBottomBarFontSizes, clampedInt(pref_key::BottomBarFont));
}

int KMO_Prefs::sideBarFont() const {
  return at(kSideBarFontSizes, clampedInt(pref_key::SideBarFont));
}

int KMO_Prefs::dialogsFont(int step) const {
  // A negative step asks for the stored preference.
  if (step < 0) step = clampedInt(pref_key::DialogsFont);
  if (step == 0) return 0;
  if (step == 1) return sideBarFont();
  // Steps 0 and 1 are used up above, so the table starts at step 2: step 2 gives 10, and 6 or more
  // gives 18.
  return at(kDialogsFontSizes, step - 2);
}

int KMO_Prefs::menusFont(int step) {
  if (step < 1) return 0;
  // Step 1 gives 10, and 5 or more gives 18.
  return at(kMenusFontSizes, step - 1);
}

int KMO_Prefs::filmstripFont() const {
  return captionFont(clampedInt(pref_key::FilmStripFont));
}

int KMO_Prefs::gridviewFont() const {
  return captionFont(clampedInt(pref_key::GridViewFont));
}
