#pragma once
// Subfolder browsing: asks for the root folder and the depth, collects the
// folder tree behind a cancellable progress (the event loop runs between
// folder reads), warns about folders met twice and hands the files over as
// a list spanning folders. While a collection runs, the browse and open
// actions are disabled and a second collection or list is refused, so
// nothing replaces the list being gathered. GUI thread only.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class KMO_BrowseListsPort;
class KMO_CollectionProgress;
class KMO_FixedLists;
class KMO_PromptPort;
class KMO_SettingsPort;

class KMO_SubfolderBrowsing {
 public:
  // The selection dialog: on OK true with `folder` and `depth` set.
  using ChooseRoot = std::function<bool(QString& folder, int& depth, int folderLimit, int fileLimit)>;
  // A progress shown at once with the range 0..maximum.
  using MakeProgress = std::function<std::unique_ptr<KMO_CollectionProgress>(int maximum)>;

  // The actions held off while a collection runs.
  static const char* const heldActions[];

  KMO_SubfolderBrowsing(KMO_BrowseListsPort& window, KMO_SettingsPort& settings, KMO_PromptPort& prompt,
                        KMO_FixedLists& lists, ChooseRoot chooseRoot, MakeProgress makeProgress);

  // The action's entry: proposes the current folder, else the opened one,
  // else the process's current folder.
  void openFolderWithSubfolders();
  // The selection dialog for the proposed root `folder`, then the collection.
  void openFolderWithSubfolders_ex(const QString& folder);
  // Collects `folder` down to `depth` levels and starts browsing the result;
  // `doRefresh` empties the shown list first. False when refused because a
  // collection runs already.
  bool openFolderWithSubfolders_part2(const QString& folder, int depth, bool doRefresh);

  bool collecting() const { return collecting_; }

 private:
  void collect(const QString& folder, int depth, bool doRefresh);
  void warnDuplicates(const QStringList& duplicates);

  KMO_BrowseListsPort& w_;
  KMO_SettingsPort& settings_;
  KMO_PromptPort& prompt_;
  KMO_FixedLists& lists_;
  ChooseRoot chooseRoot_;
  MakeProgress makeProgress_;
  bool collecting_ = false;
};
