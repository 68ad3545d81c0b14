#pragma once
// The list shown, as the other features see it: its paths and rows over the
// thumbnail model, the grid switch, the caption and selection commands the
// list receiver sets, and the filtering pass and recount run at once.
#include <QString>
#include <QStringList>

#include "services/kmo_file_list_service.h"

class KMO_Context;
class KMO_ListPasses;
class KMO_ThumbnailsGridSwitch;
class KMO_ThumbnailsListReceiver;

class KMO_ListShown final : public kmo_file_list_service {
 public:
  KMO_ListShown(const KMO_Context& context, KMO_ThumbnailsGridSwitch& grid, KMO_ThumbnailsListReceiver& list,
                KMO_ListPasses& passes)
      : context_(context), grid_(grid), list_(list), passes_(passes) {}

  QStringList listedPaths() const override;
  int rowOfPath(const QString& path) const override;
  void doFilesFilter(int frame) override;
  void recalculateStats(int frame) override;
  void setFolderCaption(const QString& text) override;
  void enableFilesSelectionActions(bool on) override;
  bool gridShown() const override;
  void switchGrid(bool grid, bool keepFile) override;

 private:
  const KMO_Context& context_;
  KMO_ThumbnailsGridSwitch& grid_;
  KMO_ThumbnailsListReceiver& list_;
  KMO_ListPasses& passes_;
};
