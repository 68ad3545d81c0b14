#pragma once
// The opening controller's paging, opening by row, neighbour prefetch,
// reload and benchmark runs: the window's thumbnail controller, caches and
// bottom bar behind the ports of those parts, and the parts themselves.
// Made once the opening road exists; the controller calls straight into it
// and answers the queued paging replays by slot name.
#include <functional>
#include <memory>

#include "browse/opening/base/kmo_benchmark.h"
#include "browse/opening/base/kmo_benchmark_port.h"
#include "browse/opening/base/kmo_open_by_row.h"
#include "browse/opening/base/kmo_open_by_row_port.h"
#include "browse/opening/base/kmo_paging.h"
#include "browse/opening/base/kmo_paging_port.h"
#include "browse/opening/base/kmo_paging_ports.h"
#include "browse/opening/base/kmo_prefetch_planner.h"
#include "browse/opening/base/kmo_prefetch_ports.h"
#include "browse/opening/base/kmo_reload.h"
#include "browse/opening/base/kmo_reload_port.h"
#include "browse/opening/base/kmo_clock_port.h"
#include "browse/opening/base/kmo_log_port.h"

class KMO_OpeningRoad;
class KMO_RoadInterfacePort;
class KMO_OpeningController;
class kmo_file_ops_service;
struct kmo_opening_parts_t;

class KMO_WindowPaging : public KMO_PagingListPort,
                         public KMO_PagingDisplayPort,
                         public KMO_PagingPort,
                         public KMO_OpenByRowPort,
                         public KMO_PrefetchRowsPort,
                         public KMO_PrefetchCachesPort,
                         public KMO_PrefetchFileKindPort,
                         public KMO_ReloadPort,
                         public KMO_BenchmarkPort {
 public:
  // Works through the opening controller's parts, which outlive it.
  // `fileOps` names the checked files a paging command acts on;
  // `roadInterface` enables and disables the paging commands.
  KMO_WindowPaging(const kmo_opening_parts_t& parts, KMO_OpeningRoad& road, KMO_OpeningController& commands,
                   KMO_RoadInterfacePort& roadInterface, kmo_file_ops_service& fileOps);
  KMO_WindowPaging(const KMO_WindowPaging&) = delete;
  KMO_WindowPaging& operator=(const KMO_WindowPaging&) = delete;

  KMO_Paging& paging() { return paging_; }
  KMO_OpenByRow& openByRow() { return openByRow_; }
  KMO_PrefetchPlanner& prefetch() { return prefetch_; }
  KMO_Reload& reload() { return reload_; }
  KMO_Benchmark& benchmark() { return benchmark_; }

  // The benchmark dialog; tests put their own answer in its place.
  std::function<bool(unsigned settings, int& count, int& choice)> benchmarkDialog;
  // The summary box of a benchmark run; tests replace it likewise.
  std::function<void(const QString& title, const QString& text)> summaryBox;

  // Rows and the active row, shared by the paging, prefetch and benchmark.
  int rowCount() override;
  int activeRow() override;

  // Paging.
  QString pagingFile() override;
  void invokeQueued(PagingOps op) override;
  void setPositionText(const QString& text) override;
  void setPositionEnabled(bool on) override;
  void setActionEnabled(const QString& name, bool on) override;
  void setPrevNextButtons(bool previous, bool next) override;
  QString currentFile() override;
  bool largeJumps() override;
  void goToFileByIndex(int row, int dir) override;

  // Opening by row.
  QString pathOfRow(int row) override;
  bool ownSelection(int row) override;
  void clearFiles() override;
  bool gridShown() override;
  void moveGridCursor(int row) override;
  void selectRow(int row) override;
  void openRowFile(const QString& path, int direction) override;
  void pageToRowFile(const QString& path, int direction) override;
  void reloadFile(const QString& path, bool redecode) override;
  void reopenGridFile(const QString& path, bool redecode) override;

  // Prefetch.
  bool rowFiles(int row, QString& path, QString& paired) override;
  bool cachesRunning() override;
  QSet<QString> rawContents(int* decoding) override;
  QSet<QString> jpegContents(int* decoding) override;
  void refreshRawLA(const QHash<QString, int>& distances) override;
  void refreshJpegLA(const QHash<QString, int>& distances) override;
  void prefetchRaw(const PrefetchItemList& items, int maxParallel) override;
  void prefetchJpeg(const PrefetchItemList& items, int maxParallel) override;
  int activeMetadataWorkers() override;
  Kind fileKind(const QString& path) override;
  bool isRaw(const QString& path, int tiffMode) override;

  // Reload.
  int rowOfPath(const QString& path) override;
  QList<int> checkedRows(const QSet<QString>& paths) override;
  QList<int> checkedRows() override;
  QList<DualFileInfo> itemsOfRows(const QList<int>& rows) override;
  QList<DualFileInfo> itemsOfPaths(const QStringList& paths) override;
  void decodeFiles(const QList<DualFileInfo>& items, unsigned mask, unsigned queueFlags) override;
  bool singleFileKeysAsBatch() override;
  bool multipleFileAction() override;
  kmo_filelist_t selectedFileSetAndList() override;
  bool gridRawRead() override;
  QString gridActiveFile() override;
  void setFileActivationState(const QString& path, int state, bool select) override;

  // Benchmark.
  bool askBenchmark(unsigned settings, int& count, int& choice) override;
  void nextFile() override;
  void showSummary(const QString& title, const QString& text) override;
  void closeWindow() override;

 private:
  const kmo_opening_parts_t& w;
  KMO_OpeningRoad& road_;
  KMO_OpeningController& commands_;
  KMO_RoadInterfacePort& interface_;
  kmo_file_ops_service& fileOps_;
  KMO_DebugLog log_;
  KMO_SystemClock clock_;
  KMO_Paging paging_;
  KMO_OpenByRow openByRow_;
  KMO_PrefetchPlanner prefetch_;
  KMO_Reload reload_;
  KMO_Benchmark benchmark_;
};
