/*
 * Chooses an icon provider from two integer preferences and installs a provider in the folder tree
 * and the favourites model; neither function takes ownership.
 */
#include "prefs/folder_icons.h"

#include "folders/kmo_favorite_folder_model.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// "InterfaceColor" values below this are the dark interface colours.
constexpr int kFirstLightInterface = 4;

}  // namespace

QFileIconProvider* folderIconProvider(const KMO_Prefs& prefs, QFileIconProvider* plain, QFileIconProvider* white) {
  if (prefs.ints.value(pref_key::UseBuiltinFoldersIcons, 0) <= 0) return nullptr;
  // Colour 3 still gives the white icons and 4 the plain ones. An unset colour counts as 0, thus
  // white.
  return prefs.ints.value(pref_key::InterfaceColor, 0) < kFirstLightInterface ? white : plain;
}

void applyFolderIcons(QFileIconProvider* provider, KMO_FileSystemTree* tree, KMO_FavoritePanel* favourites) {
  if (tree) tree->setIconProvider(provider);
  if (favourites) favourites->model->setIconProvider(provider);
}
