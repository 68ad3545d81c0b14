#pragma once
// A thumbnail list for the file-list receiver: rows held as entries, an
// answer of setDataList chosen by the test, and a journal of the calls that
// change the views.
#include <QStringList>

#include "browse/opening/base/file_list_model_port.h"
#include "thumbnails/base/filter_settings.h"

namespace kmo::test {

class FakeFileListModel : public KMO_FileListModelPort {
 public:
  DualFileInfo fileDataForPath(const QString& path) const override {
    const int row = rowOfPath(path);
    if (row >= 0) return rows.at(row);
    for (const DualFileInfo& e : hidden)
      if (e.mainFile.filePath().compare(path, Qt::CaseInsensitive) == 0) return e;
    return DualFileInfo();
  }
  unsigned setDataList(const DualFileInfoList& list, bool fullReset, unsigned, DualFileInfoList& needSort,
                       const filterSettings& filter, DualFileInfoList& needFilter, bool, bool) override {
    ++setDataListCalls;
    lastFullReset = fullReset;
    lastFilter = filter;
    needSort = missingSort;
    needFilter = missingFilter;
    if (answer != 0) rows = list;
    return answer;
  }
  int rowCount() const override { return rows.size(); }
  DualFileInfo itemAt(int row) const override {
    return row >= 0 && row < rows.size() ? rows.at(row) : DualFileInfo();
  }
  int rowOfPath(const QString& path) const override {
    for (int i = 0; i < rows.size(); ++i)
      if (!path.isEmpty() && rows.at(i).mainFile.filePath().compare(path, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  QString displayName(int row) const override { return itemAt(row).mainFile.fileName(); }
  QStringList checkedFilesList() override { return checked; }
  void setSelectionByPaths(const QStringList& paths) override { calls << "select:" + paths.join(','); }

  void blockSelectionSignals() override { calls << "blockSelection"; }
  void unlockSelectionSignals() override { calls << "unlockSelection"; }
  void blockThumbSignals(bool block) override { calls << (block ? "blockThumbs" : "unblockThumbs"); }
  int activeRow() const override { return active; }
  void scrollOnly(int row) override { calls << QString("scroll:%1").arg(row); }
  void clearActivationState() override { calls << "clearActivation"; }
  QString gridSelectedFileName() const override { return gridSelected; }
  void repaintViews() override { calls << "repaint"; }
  void startFilmstripTimer(int ms) override { calls << QString("filmstripTimer:%1").arg(ms); }
  bool startThumbQueue() override { return thumbQueueWork; }
  void clearRequestQueue() override { calls << "clearRequests"; }

  DualFileInfoList rows;
  DualFileInfoList hidden;  // listed but filtered out
  unsigned answer = 0x4;  // the list replaced as a whole
  DualFileInfoList missingSort;
  DualFileInfoList missingFilter;
  QStringList checked;
  int active = -1;
  QString gridSelected;
  bool thumbQueueWork = false;

  int setDataListCalls = 0;
  bool lastFullReset = false;
  filterSettings lastFilter;
  QStringList calls;
};

}  // namespace kmo::test
