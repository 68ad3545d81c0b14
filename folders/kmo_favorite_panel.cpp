/*
 * Builds the title bar, menu and list, and keeps them in step with the model. Changes to the list
 * go through the model's reset, which clears the view's current row, so code that wants to keep
 * that row must remember its path and find it again. The view's removal signal goes straight to
 * the model, while closing and adding the current folder are only announced as signals for the
 * panel's owner to act on. The style sheets for normal and drag display are handed to the view,
 * which switches between them itself.
 */
#include "folders/kmo_favorite_panel.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "folders/kmo_favorite_folder_model.h"
#include "folders/kmo_favorite_folders_view.h"
#include "panels/style_sheet.h"

namespace {

// The first row whose path equals `path` ignoring letter case; -1 when none.
int rowOfFolder(const QStringList& folders, const QString& path) {
  for (int row = 0; row < folders.size(); ++row)
    if (folders.at(row).compare(path, Qt::CaseInsensitive) == 0) return row;
  return -1;
}

}  // namespace

// The child widgets, the menu and the model have the panel or its top bar as parent, so Qt deletes
// them with the panel. No-focus policies let clicks here leave the keyboard focus where it was.
KMO_FavoritePanel::KMO_FavoritePanel(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  model = new KMO_FavoriteFolderModel(this);
  view = new KMO_FavoriteFoldersView(this);
  topBar = new QWidget(this);
  topBar->setObjectName(QStringLiteral("ffBar"));
  settingsButton = new QPushButton(topBar);
  settingsButton->setFocusPolicy(Qt::NoFocus);
  closeButton = new QPushButton(topBar);
  settingsMenu = new QMenu(this);
  addCurrentAction = settingsMenu->addAction(tr("Add current folder to favorites"));
  clearAction = settingsMenu->addAction(tr("Clear favorites list"));
  // Both entries start disabled: there is no current folder yet and the list is empty.
  addCurrentAction->setEnabled(false);
  clearAction->setEnabled(false);
  settingsButton->setMenu(settingsMenu);
  titleLabel = new QLabel(tr("Favorite folders"), topBar);

  barLayout = new QHBoxLayout(topBar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  barLayout->setSpacing(0);
  barLayout->addWidget(titleLabel);
  barLayout->addStretch(4);
  barLayout->addWidget(settingsButton);
  barLayout->addWidget(closeButton, 0, Qt::AlignRight);

  panelLayout = new QVBoxLayout(this);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);
  panelLayout->addWidget(topBar);
  panelLayout->addWidget(view);

  view->setObjectName(QStringLiteral("KMO_FavoriteFoldersView"));
  view->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  view->setResizeMode(QListView::Adjust);
  view->setFrameShape(QFrame::NoFrame);
  view->setMinimumHeight(1);
  view->setFocusPolicy(Qt::NoFocus);
  view->setModel(model);
  // The list takes drops but starts no drags. The insertion line is off as well, since a drop goes
  // into a folder and not between two rows.
  view->setDragDropMode(QAbstractItemView::DropOnly);
  view->setDropIndicatorShown(false);

  // A signal connected to a signal: the panel does not store the current folder, so the receiver
  // has to supply the path, for instance by calling addFolderToList.
  connect(addCurrentAction, &QAction::triggered, this, &KMO_FavoritePanel::addCurrentFolderToFavoritesList);
  connect(clearAction, &QAction::triggered, this, &KMO_FavoritePanel::clearFolderList);
  connect(closeButton, &QPushButton::clicked, this, &KMO_FavoritePanel::closePressed);
  connect(view, &KMO_FavoriteFoldersView::removeFromFavorites, model, &KMO_FavoriteFolderModel::removeFolder);
}

void KMO_FavoritePanel::setFolderlist(const QStringList& folders) {
  model->setFolders(folders);
  clearAction->setEnabled(!folders.isEmpty());
}

QStringList KMO_FavoritePanel::folderList() const { return model->folderList; }

void KMO_FavoritePanel::setHomeFolder(const QString& folder) { model->iconSource = QFileInfo(folder); }

void KMO_FavoritePanel::currentFolderChanged(const QString& path) {
  const int row = rowOfFolder(model->folderList, path);
  // Without the block, the view's currentChanged would emit favoriteChanged for a change that did
  // not start in this list. The earlier block state is restored instead of a plain false, so
  // nested blocks survive.
  const bool blocked = view->blockSignals(true);
  // A folder that is no favourite gives row -1 and so an invalid index, which clears the current
  // row.
  view->setCurrentIndex(model->index(row, 0));
  view->blockSignals(blocked);
  addCurrentAction->setEnabled(!path.isEmpty());
}

// The current row is remembered as a path because its number shifts and the reset drops it. With
// /a and /b listed and /b current in row 1, adding /c gives /c, /a, /b, and the search puts the
// current row at 2. Signals are not blocked here, so favoriteChanged is emitted for /b again.
void KMO_FavoritePanel::addFolderToList(const QString& path) {
  const QModelIndex current = view->currentIndex();
  const bool hadCurrent = current.isValid() && current.row() < model->folderList.size();
  const QString remembered = hadCurrent ? model->folderList.at(current.row()) : QString();
  QStringList folders = model->folderList;
  folders.removeAll(path);
  folders.prepend(path);
  model->setFolders(folders);
  if (hadCurrent) {
    const int row = rowOfFolder(folders, remembered);
    if (row >= 0) view->setCurrentIndex(model->index(row, 0));
  }
  clearAction->setEnabled(!folders.isEmpty());
}

void KMO_FavoritePanel::clearFolderList() {
  model->setFolders(QStringList());
  clearAction->setEnabled(false);
  // An invalid index has an empty path, so the view emits no favoriteChanged for it.
  view->setCurrentIndex(QModelIndex());
}

void KMO_FavoritePanel::applyStyle(const QHash<QString, QString>& theme, const QString& menuStyle,
                                   const kmo_fontinfo_t& fontinfo, int) {
  // The suffix goes into the file names: "-white" gives :/svg/settings-white.svg. A key the theme
  // lacks yields an empty string from value().
  const QString suffix = theme.value(QStringLiteral("DockSuffix"));
  kmo_setStyleSheet(topBar, theme.value(QStringLiteral("FavoriteFolderTopBar")));
  kmo_setStyleSheet(settingsMenu, menuStyle);
  kmo_setStyleSheet(settingsButton, theme.value(QStringLiteral("buttonStyleHz")));
  kmo_setIconFile(settingsButton, QStringLiteral(":/svg/settings%1.svg").arg(suffix));
  kmo_setStyleSheet(closeButton, theme.value(QStringLiteral("buttonStyleHz")));
  kmo_setIconFile(closeButton, QStringLiteral(":/svg/dock-close%1.svg").arg(suffix));
  kmo_setStyleSheet(titleLabel, theme.value(QStringLiteral("FavoriteFoldersTitle")));
  // Stored as well as applied, because the view's drag handlers set these sheets again later.
  view->basicStyle = theme.value(QStringLiteral("favoriteFolderListStyleBasic"));
  view->dragStyle = theme.value(QStringLiteral("favoriteFolderListStyleDrag"));
  view->menuStyle = menuStyle;
  kmo_setStyleSheet(view, view->basicStyle);
  // The icon square follows the font: a line height of 20 gives icons of 22 by 22.
  const int h = fontinfo.sideBarLineHeight + 2;
  view->setIconSize(QSize(h, h));
}
