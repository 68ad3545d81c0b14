#include "prefs/base/interface_preview.h"

#include "vocab/pref_values.h"

const interface_preview_key_t interfacePreviewKeys[9] = {
    {"BackgroundTone", 64}, {"FilmstripSelectedItemContrast", 5}, {"InterfaceColor", 2},
    {"BottomBarFont", 1},   {"SideBarFont", 2},                   {"SelectedFilesColor", 1},
    {"FilmStripFont", 0},   {"GridViewFont", 0},                  {"FilmstripActiveItemBorder", 0},
};

bool interfacePreviewActive = false;

void previewInterface(KMO_Prefs& prefs, const QList<int>& values, const std::function<void()>& restyle) {
  int saved[9];
  for (int i = 0; i < 9; ++i) saved[i] = prefClamped(prefs, interfacePreviewKeys[i].key);
  for (int i = 0; i < 9; ++i)
    prefs.setInt(QString::fromLatin1(interfacePreviewKeys[i].key),
                 i < values.size() ? values.at(i) : interfacePreviewKeys[i].fallback);
  if (restyle) restyle();
  interfacePreviewActive = true;
  for (int i = 0; i < 9; ++i) prefs.setInt(QString::fromLatin1(interfacePreviewKeys[i].key), saved[i]);
}
