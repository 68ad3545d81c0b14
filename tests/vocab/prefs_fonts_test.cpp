/*
 * Font preferences hold a step, not a size, and the KMO_Prefs getters turn the step into a size.
 * The tests set steps with setInt, read the sizes back, and cover the defaults, steps past either
 * end and each step in between. The side and bottom bars count from 0, the filmstrip, grid and
 * menus from 1, and explicit dialog sizes from 2.
 */
#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

TEST(PrefsFonts, DefaultsGiveTheirSizes) {
  KMO_Prefs prefs;
  EXPECT_EQ(KMO_Prefs::bottomBarHeightPx(), 24);
  EXPECT_EQ(prefs.bottomBarFont(), 14);
  EXPECT_EQ(prefs.sideBarFont(), 14);
  EXPECT_EQ(prefs.dialogsFont(-1), 0);
  EXPECT_EQ(KMO_Prefs::menusFont(0), 0);
  EXPECT_EQ(prefs.filmstripFont(), -1);
  EXPECT_EQ(prefs.gridviewFont(), -1);
}

TEST(PrefsFonts, StepsMapThroughTheTablesAndClampAtTheEnds) {
  KMO_Prefs prefs;
  // An argument of -1 makes dialogsFont use the stored step. Stored step 1 defers to the side bar,
  // whose step 4 gives 10 + 2 * 4 = 18; an explicit argument such as 2 does not consult the stored
  // step.
  prefs.setInt(pref_key::DialogsFont, 1);
  prefs.setInt(pref_key::SideBarFont, 4);
  EXPECT_EQ(prefs.dialogsFont(-1), 18);  // follows the side panels
  EXPECT_EQ(prefs.dialogsFont(2), 10);
  EXPECT_EQ(prefs.dialogsFont(7), 18);
  prefs.setInt(pref_key::BottomBarFont, 7);
  EXPECT_EQ(prefs.bottomBarFont(), 18);
  prefs.setInt(pref_key::BottomBarFont, -3);
  prefs.setInt(pref_key::SideBarFont, -3);
  EXPECT_EQ(prefs.bottomBarFont(), 14);
  EXPECT_EQ(prefs.sideBarFont(), 10);
  // Step 0 lies below the first size and gives -1 instead of being clamped up to 10, while 100 is
  // clamped down to 18.
  const struct {
    int step, size;
  } film[] = {{1, 10}, {3, 14}, {5, 18}, {100, 18}, {0, -1}};
  for (const auto& c : film) {
    prefs.setInt(pref_key::FilmStripFont, c.step);
    prefs.setInt(pref_key::GridViewFont, c.step);
    EXPECT_EQ(prefs.filmstripFont(), c.size) << c.step;
    EXPECT_EQ(prefs.gridviewFont(), c.size) << c.step;
  }
  EXPECT_EQ(KMO_Prefs::menusFont(1), 10);
  EXPECT_EQ(KMO_Prefs::menusFont(5), 18);
  EXPECT_EQ(KMO_Prefs::menusFont(9), 18);
}

// Every step of every font preference gives its own size: the side panels,
// captions, dialogs and menus go 10 to 18 in steps of 2, the bottom bar
// 14 to 18.
TEST(PrefsFonts, EachStepOfEachPreferenceHasItsSize) {
  KMO_Prefs prefs;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // The same size sits at a different step in each preference: for i = 2 the size 14 is side bar
    // step 2, filmstrip, grid and menu step 3, and dialog step 4.
    const int size = 10 + 2 * i;
    prefs.setInt(pref_key::SideBarFont, i);
    prefs.setInt(pref_key::FilmStripFont, i + 1);
    prefs.setInt(pref_key::GridViewFont, i + 1);
    EXPECT_EQ(prefs.sideBarFont(), size);
    EXPECT_EQ(prefs.filmstripFont(), size);
    EXPECT_EQ(prefs.gridviewFont(), size);
    EXPECT_EQ(prefs.dialogsFont(i + 2), size);
    EXPECT_EQ(KMO_Prefs::menusFont(i + 1), size);
    if (i < 3) {
      prefs.setInt(pref_key::BottomBarFont, i);
      EXPECT_EQ(prefs.bottomBarFont(), 14 + 2 * i);
    }
  }
}
