#pragma once
// The main window's side of the thumbnail list's deferred filtering and
// sorting pass and of the date-range editor: the window's request bits are
// handed to the pass on each frame, and the pass's answers come from the
// thumbnail controller, the sort and filter panel, the filter actions and
// the filmstrip's memory of the user's place in the list.
#include "thumbnails/base/date_range_edit_flow.h"
#include "thumbnails/base/files_filter_pass.h"
#include "thumbnails/base/files_filter_port.h"

class KMO_WindowPrivate;
class KMO_WindowStatsHost;

class KMO_WindowFilterHost : public KMO_FilesFilterPort, public KMO_DateRangeEditPort {
 public:
  explicit KMO_WindowFilterHost(KMO_WindowPrivate& state);
  // The statistics the pass reports its check marks and recounts to, made
  // with this host.
  void setStatsHost(KMO_WindowStatsHost& stats) { stats_ = &stats; }

  // Takes the window's pending request bits, runs the pass and gives the
  // window the sort order and filter now in force.
  void doFilesFilter(int frame);
  void editDateRange(unsigned code, const QPoint& globalPosition);

  bool startupComplete() const override;
  int preference(const pref_key_t& name, int fallback) const override;
  int browsingMode() const override;
  unsigned panelSortOrder() const override;
  void setRememberEnabled(bool enabled) override;
  void setToggleAction(bool enabled, const QString& text) override;
  void setRecallEnabled(bool enabled) override;
  void blockSelectionSignals() override;
  void unlockSelectionSignals() override;
  void setControllerSignalsBlocked(bool blocked) override;
  bool isStandardSelectionMode() const override;
  int activeRow() const override;
  void clearActiveFile() override;
  void markActiveFile(const QString& path) override;
  QString currentFile() const override;
  bool gridVisible() const override;
  bool gridWithoutRawRead() const override;
  QString gridSelectedFile() const override;
  unsigned rememberPosition() override;
  unsigned rememberPositionAround(int activeRow, const QString& current, const QString& next) override;
  void restorePosition(bool moveToFile) override;
  void positionChanged(int row, int count) override;
  void dropUndoSelection() override;
  void setMessageText(const QString& text) override;
  void disableMessage() override;
  void selectionCountChanged(int count, KMO_SELECTION_CHANGED_FLAGS flags, const QSet<QString>& added,
                             const QSet<QString>& removed) override;
  void recalculateStats() override;
  void checkMultiwindowFiles() override;
  void requestMetadata(const QList<DualFileInfo>& files) override;
  void clearMetadataQueue() override;
  void scheduleViewRefresh() override;
  void setFeedbackText(const QString& text) override;
  void runVisualFeedback(int ms) override;

  // The date-range editor.
  void loadEditor(unsigned code, int from, int to, int mode) override;
  QSize editorSize() const override;
  int fontHeight() const override;
  QRect allowedArea(QPoint globalPos) const override;
  bool runEditor(QPoint topLeft, QList<int>* params) override;
  void requestFiltering() override;
  void setStatsDirty() override;

  KMO_FilesFilterPass pass;

 private:
  KMO_WindowPrivate& d;
  KMO_WindowStatsHost* stats_ = nullptr;
  QString feedbackText;
};
