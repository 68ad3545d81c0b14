#pragma once
// A thumbnail list for the file-list receiver: rows held as entries (and
// handed to the path lookups of a FakeOpeningModel), an answer of
// setDataList chosen by the test, and a journal of the calls that change
// the views.
#include <QStringList>

#include "browse/opening/base/file_list_model_port.h"
#include "tests/support/opening/fake_opening_model.h"
#include "thumbnails/base/filter_settings.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakeFileListModel : public KMO_FileListModelPort, public FakeCalls {
 public:
  unsigned setDataList(const DualFileInfoList& list, bool fullReset, unsigned, DualFileInfoList& needSort,
                       const filterSettings& filter, DualFileInfoList& needFilter, bool, bool) override {
    ++setDataListCalls;
    lastFullReset = fullReset;
    lastFilter = filter;
    needSort = missingSort;
    needFilter = missingFilter;
    if (answer != 0) {
      rows = hideAll ? DualFileInfoList() : list;
      if (model) model->shown = model->all = rows;
    }
    return answer;
  }
  int rowCount() const override { return rows.size(); }
  DualFileInfo itemAt(int row) const override {
    return row >= 0 && row < rows.size() ? rows.at(row) : DualFileInfo();
  }
  QString displayName(int row) const override { return itemAt(row).mainFile.fileName(); }
  QStringList checkedFilesList() override { return checked; }
  void setSelectionByPaths(const QStringList& paths) override { note("select:" + paths.join(',')); }

  void blockSelectionSignals() override { note("blockSelection"); }
  void unlockSelectionSignals() override { note("unlockSelection"); }
  void blockThumbSignals(bool block) override { note((block ? "blockThumbs" : "unblockThumbs")); }
  int activeRow() const override { return active; }
  void scrollOnly(int row) override { note(QString("scroll:%1").arg(row)); }
  void clearActivationState() override { note("clearActivation"); }
  QString gridSelectedFileName() const override { return gridSelected; }
  void repaintViews() override { note("repaint"); }
  void startFilmstripTimer(int ms) override { note(QString("filmstripTimer:%1").arg(ms)); }
  bool startThumbQueue() override { return thumbQueueWork; }

  DualFileInfoList rows;
  // The path lookups of the same model, following the rows when given.
  FakeOpeningModel* model = nullptr;
  unsigned answer = 0x4;  // the list replaced as a whole
  bool hideAll = false;   // the filter lets no file of the list through
  DualFileInfoList missingSort;
  DualFileInfoList missingFilter;
  QStringList checked;
  int active = -1;
  QString gridSelected;
  bool thumbQueueWork = false;

  int setDataListCalls = 0;
  bool lastFullReset = false;
  filterSettings lastFilter;
};

}  // namespace kmo::test
