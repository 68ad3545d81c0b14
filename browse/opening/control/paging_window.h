#pragma once
// KMO_PagingWindow: the window's side of the opening road's paging parts.
// It answers from the displayed list, the thumbnail views, the bottom bar
// and the actions, the image caches and the metadata decoder, the file
// operations' batch targets, and shows the benchmark's dialog and summary
// box. Made with the opening controller, before the road it is handed to.
// GUI thread only.
#include "browse/opening/base/kmo_paging_window_port.h"

class KMO_RoadInterfacePort;
class kmo_file_ops_service;
struct kmo_opening_parts_t;

class KMO_PagingWindow : public KMO_PagingWindowPort {
 public:
  // Works through the opening controller's parts, which outlive it;
  // `roadInterface` enables and disables the paging commands.
  KMO_PagingWindow(const kmo_opening_parts_t& parts, KMO_RoadInterfacePort& roadInterface);
  KMO_PagingWindow(const KMO_PagingWindow&) = delete;
  KMO_PagingWindow& operator=(const KMO_PagingWindow&) = delete;

  // The file operations name the checked files a reload acts on; made
  // after the controller, handed over before any command runs.
  void setFileOps(kmo_file_ops_service& fileOps) { fileOps_ = &fileOps; }
  // The benchmark's dialog and summary box: the window's own, or, for a
  // test, the answers it gives (null: the window's own again).
  void setBoxes(KMO_BenchmarkBoxes* boxes) { boxes_ = boxes; }

  // Rows and the active row.
  int rowCount() override;
  int activeRow() override;
  QString pathOfRow(int row) override;
  bool rowFiles(int row, QString& path, QString& paired) override;
  int rowOfPath(const QString& path) override;

  // Paging.
  QString pagingFile() override;
  void setPositionText(const QString& text) override;
  void setPositionEnabled(bool on) override;
  void setActionEnabled(const QString& name, bool on) override;
  void setPrevNextButtons(bool previous, bool next) override;
  QString currentFile() override;
  bool largeJumps() override;

  // The thumbnail views.
  bool ownSelection(int row) override;
  void clearFiles() override;
  bool gridShown() override;
  void moveGridCursor(int row) override;
  void selectRow(int row) override;
  bool gridRawRead() override;
  QString gridActiveFile() override;
  void setFileActivationState(const QString& path, int state, bool select) override;

  // The caches and the file kinds.
  QSet<QString> rawContents(int* decoding) override;
  QSet<QString> jpegContents(int* decoding) override;
  void refreshRawLA(const QHash<QString, int>& distances) override;
  void refreshJpegLA(const QHash<QString, int>& distances) override;
  void prefetchRaw(const PrefetchItemList& items, int maxParallel) override;
  void prefetchJpeg(const PrefetchItemList& items, int maxParallel) override;
  int activeMetadataWorkers() override;
  Kind fileKind(const QString& path) override;
  bool isRaw(const QString& path, int tiffMode) override;

  // Checked rows, their records and their metadata decodes.
  QList<int> checkedRows(const QSet<QString>& paths) override;
  QList<int> checkedRows() override;
  QList<DualFileInfo> itemsOfRows(const QList<int>& rows) override;
  QList<DualFileInfo> itemsOfPaths(const QStringList& paths) override;
  void decodeFiles(const QList<DualFileInfo>& items, unsigned mask, unsigned queueFlags) override;
  bool singleFileKeysAsBatch() override;
  bool multipleFileAction() override;
  kmo_filelist_t selectedFileSetAndList() override;

  // The benchmark's boxes and the end of its run.
  bool askBenchmark(unsigned settings, int& count, int& choice) override;
  void showSummary(const QString& title, const QString& text) override;
  void closeWindow() override;

 private:
  const kmo_opening_parts_t& w;
  KMO_RoadInterfacePort& interface_;
  kmo_file_ops_service* fileOps_ = nullptr;
  KMO_BenchmarkBoxes* boxes_ = nullptr;
};
