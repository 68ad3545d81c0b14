#pragma once
// The thumbnail controller and its model behind the ports of the opening
// entries, the opening road and the file-list receiver: path lookups, the delivered list's
// installation, activation and the views around the list.
#include "browse/opening/base/file_list_model_port.h"
#include "browse/opening/base/kmo_opening_model_port.h"
#include "browse/opening/base/kmo_thumb_activation_port.h"

class KMO_RoadInterfacePort;
class thumbnail_data_t;

class KMO_ThumbListAdapter : public KMO_OpeningModelPort,
                             public KMO_FileListModelPort,
                             public KMO_ThumbActivationPort {
 public:
  // `ui` schedules the refresh of the visible thumbnails; without one the
  // refresh is left to the views' own scrolling.
  explicit KMO_ThumbListAdapter(thumbnail_data_t& thumbs, KMO_RoadInterfacePort* ui = nullptr);

  // Opening entries.
  int indexOfPath(const QString& path) override;
  DualFileInfo fileInfoByPath(const QString& path) override;
  DualFileInfo fileDataForPath(const QString& path) override;
  void clearFiles() override;
  int filmstripCurrentRow() override;
  void selectFilmstripRow(int row) override;

  // File-list receiver.
  unsigned setDataList(const DualFileInfoList& list, bool fullReset, unsigned sortOrder,
                       DualFileInfoList& needSortMetadata, const filterSettings& filter,
                       DualFileInfoList& needFilterMetadata, bool fullPathSort, bool keepOrder) override;
  int rowCount() const override;
  DualFileInfo itemAt(int row) const override;
  QString displayName(int row) const override;
  QStringList checkedFilesList() override;
  void setSelectionByPaths(const QStringList& paths) override;
  void blockSelectionSignals() override;
  void unlockSelectionSignals() override;
  void blockThumbSignals(bool block) override;
  int activeRow() const override;
  void scrollOnly(int row) override;
  void clearActivationState() override;
  QString gridSelectedFileName() const override;
  void repaintViews() override;
  void startFilmstripTimer(int ms) override;
  bool startThumbQueue() override;

  // Opening road: the activation mark and the grid's selection.
  void setFileActivationState(const QString& path, int state, bool select) override;
  QString selectedFileName(bool firstIfNone) override;
  int rowCount() override;

 private:
  thumbnail_data_t& thumbs;
  KMO_RoadInterfacePort* ui;
};
