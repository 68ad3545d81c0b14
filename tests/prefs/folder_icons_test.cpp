/*
 * Feeds folderIconProvider() a table of settings with two stand-by providers and compares the
 * returned pointers, so the identity of the provider decides, not the look of its icons.
 */
#include "prefs/folder_icons.h"

#include <gtest/gtest.h>

#include "folders/kmo_file_icons.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

TEST(FolderIcons, TheSwitchAndTheInterfaceColourChooseTheIcons) {
  KMO_FileIcons plain(""), white("-white");
  struct row_t {
    int builtin, colour;
    QFileIconProvider* expected;
  };
  // With the switch at 1 the colour decides: 3 gives white, 4 gives plain.
  const row_t rows[] = {{0, 0, nullptr}, {1, 3, &white}, {1, 4, &plain}, {1, 6, &plain}, {2, 0, &white}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.builtin << " " << r.colour);
    KMO_Prefs prefs;
    prefs.ints[pref_key::UseBuiltinFoldersIcons] = r.builtin;
    prefs.ints[pref_key::InterfaceColor] = r.colour;
    EXPECT_EQ(folderIconProvider(prefs, &plain, &white), r.expected);
  }
}

}  // namespace
