/*
 * Applies previewed interface values just long enough for one restyle, then restores the previous
 * ones. The key table fixes the order both of the incoming values and of the snapshot the applier
 * restores on cancel.
 */
#include "prefs/base/interface_preview.h"

#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

const interface_preview_key_t interfacePreviewKeys[9] = {
    {pref_key::BackgroundTone, 64},
    {pref_key::FilmstripSelectedItemContrast, 5},
    {pref_key::InterfaceColor, 2},
    {pref_key::BottomBarFont, 1},
    {pref_key::SideBarFont, 2},
    {pref_key::SelectedFilesColor, 1},
    {pref_key::FilmStripFont, 0},
    {pref_key::GridViewFont, 0},
    {pref_key::FilmstripActiveItemBorder, 0},
};

bool interfacePreviewActive = false;

void previewInterface(KMO_Prefs& prefs, const QList<int>& values, const std::function<void()>& restyle) {
  int saved[9];
  for (int i = 0; i < 9; ++i) saved[i] = prefClamped(prefs, interfacePreviewKeys[i].key);
  for (int i = 0; i < 9; ++i)
    prefs.setInt(interfacePreviewKeys[i].key,
                 i < values.size() ? values.at(i) : interfacePreviewKeys[i].fallback);
  // The restyle has to read the preferences before it returns, since the old values go back right
  // after.
  if (restyle) restyle();
  interfacePreviewActive = true;
  for (int i = 0; i < 9; ++i) prefs.setInt(interfacePreviewKeys[i].key, saved[i]);
}
