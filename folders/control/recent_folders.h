#pragma once
// The recent lists of the folders feature: files shown, folders visited
// and the copy and move target rows, whose actions' data are the lists
// themselves; the entries of the recent submenus open what they name. It
// is the port the widget-free recent lists work through.
#include <QObject>
#include <QString>
#include <QStringList>

#include "folders/base/recent_lists.h"
#include "folders/control/folders_shared.h"

class KMO_RecentFolders : public QObject, public KMO_RecentListsPort, private kmo_folders_parts_t {
  Q_OBJECT

 public:
  explicit KMO_RecentFolders(const KMO_FoldersShared& shared);

  void rememberCurrentFile(const QString& path, bool forget);
  // Position 0 first, 1 second.
  void rememberFolder(const QString& folder, int position);
  void forgetFolder(const QString& folder);
  // The current folder became `folder`, `previous` before it.
  void visitFolder(const QString& folder, const QString& previous);
  // The copy and move target rows loaded from the settings.
  void loadRecentMoveToFolders();
  void loadRecentCopyToFolders();
  // The five recent copy and move targets, newest first.
  void updateRecentCopyToFolders(const QString& folder);
  void updateRecentMoveToFolders(const QString& folder);

 public slots:
  // The entries of the recent-files and recent-folders submenus; the
  // entry's data is the path.
  void openRecentFile();
  void openRecentFolder();

 private:
  QStringList& recentFiles() override;
  QStringList& recentFolders() override;
  void updateRecentFileActions() override;
  void updateRecentFolderActions() override;
  int browsingMode() override;
  int intPref(const pref_key_t& key) override;
  void storeRecentFolders(const QStringList& folders) override;
  void showInformation(const QString& title, const QString& text) override;
  void openRecentEntry(const QString& path) override;
  void openRecentFolderEntry(const QString& path) override;

  void loadRecentCopyMoveGeneric(const char* const* names, int count, const QStringList& list);
  void updateRecentCopyMoveGeneric(const char* const* names, int count, const QString& folder,
                                   const char* key);

  const KMO_FoldersShared& shared_;
  KMO_RecentLists recent_{*this};
};
