#pragma once
// The favourite folders under the folder tree: a small title bar with a
// settings menu and a close button above the list.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/base/kmo_fontinfo.h"

class KMO_FavoriteFolderModel;
class KMO_FavoriteFoldersView;
class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

class KMO_FavoritePanel : public QWidget {
  Q_OBJECT

 public:
  explicit KMO_FavoritePanel(QWidget* parent = nullptr);

  // Replaces the favourites (model reset); "Clear favorites list" is enabled
  // exactly when the list is not empty.
  void setFolderlist(const QStringList& folders);
  QStringList folderList() const;
  // The home folder for open dialogs: every row shows its icon.
  void setHomeFolder(const QString& folder);
  // The open folder: its row becomes current without a signal, and adding it
  // is offered exactly when it is not empty.
  void currentFolderChanged(const QString& path);
  // Puts the folder at the top (an entry with exactly that path moves
  // there); the current row stays on its folder, which is reported again.
  void addFolderToList(const QString& path);
  void applyStyle(const QHash<QString, QString>& theme, const QString& menuStyle, const kmo_fontinfo_t& fontinfo,
                  int flags);

  KMO_FavoriteFolderModel* model;
  KMO_FavoriteFoldersView* view;
  QWidget* topBar;  // object name "ffBar"
  QPushButton* settingsButton;
  QPushButton* closeButton;
  QMenu* settingsMenu;
  QAction* addCurrentAction;  // "Add current folder to favorites"
  QAction* clearAction;       // "Clear favorites list"
  QLabel* titleLabel;
  QVBoxLayout* panelLayout;
  QHBoxLayout* barLayout;

 signals:
  void closePressed();
  void addCurrentFolderToFavoritesList();

 public slots:
  void clearFolderList();
};
