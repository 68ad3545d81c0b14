#pragma once
// A thumbnail model of two lists set by the test: the displayed rows and
// the complete list with the filtered-out files, looked up ignoring case.
#include "browse/opening/base/kmo_opening_model_port.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakeOpeningModel : public KMO_OpeningModelPort, public FakeCalls {
 public:
  // A displayed entry, listed too.
  void show(const QString& main, const QString& paired = QString()) {
    const DualFileInfo entry{QFileInfo(main), paired.isEmpty() ? QFileInfo() : QFileInfo(paired)};
    shown << entry;
    all << entry;
  }
  // A listed entry hidden by the filter.
  void hide(const QString& main, const QString& paired = QString()) {
    all << DualFileInfo{QFileInfo(main), paired.isEmpty() ? QFileInfo() : QFileInfo(paired)};
  }

  int indexOfPath(const QString& path) override {
    for (int row = 0; row < shown.size(); ++row)
      if (matches(shown[row], path)) return row;
    return -1;
  }
  DualFileInfo fileInfoByPath(const QString& path) override { return find(shown, path); }
  DualFileInfo fileDataForPath(const QString& path) override { return find(all, path); }
  void clearFiles() override { note("clearFiles"); }
  int filmstripCurrentRow() override { return filmstripRow; }
  void selectFilmstripRow(int row) override {
    note(QStringLiteral("selectFilmstripRow %1").arg(row));
    filmstripRow = row;
  }

  DualFileInfoList shown;
  DualFileInfoList all;
  int filmstripRow = -1;

 private:
  static bool matches(const DualFileInfo& e, const QString& path) {
    return e.mainFile.filePath().compare(path, Qt::CaseInsensitive) == 0 ||
           (e.hasPair() && e.pairedFile.filePath().compare(path, Qt::CaseInsensitive) == 0);
  }
  static DualFileInfo find(const DualFileInfoList& list, const QString& path) {
    for (const DualFileInfo& e : list)
      if (matches(e, path)) return e;
    return DualFileInfo();
  }
};

}  // namespace kmo::test
