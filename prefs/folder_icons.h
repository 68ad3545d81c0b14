#pragma once
// The folder icons that go with the interface colour.
class KMO_Prefs;
class KMO_FavoritePanel;
class KMO_FileSystemTree;
class QFileIconProvider;

// None (the system's icons) when "UseBuiltinFoldersIcons" is off; otherwise
// the light icons on the four dark interface colours, the plain ones on
// the light colours.
QFileIconProvider* folderIconProvider(const KMO_Prefs& prefs, QFileIconProvider* plain, QFileIconProvider* white);
// Gives the provider to the folder tree (when there is one) and to the
// favourite folders, which drop their cached icons when it changes.
void applyFolderIcons(QFileIconProvider* provider, KMO_FileSystemTree* tree, KMO_FavoritePanel* favourites);
