/*
 * Translates between the row numbers and paths that the three ports use and the model indexes that
 * the thumbnail controller works with. The adapter stores no rows or indexes: each call goes to
 * the controller afresh, so a row is only good until the list changes. Where a method uses the
 * model, a view or the decoder directly, it tests the pointer first and answers with an empty
 * value or does nothing.
 */
#pragma once
// The thumbnail controller with its model, views and decoder behind the
// ports of the filmstrip code (request window, centring, position memory).
#include "browse/opening/base/thumb_controller_port.h"
#include "browse/opening/base/thumb_decoder_port.h"
#include "browse/opening/base/thumb_rows_port.h"

class thumbnail_data_t;

class KMO_ThumbAreaAdapter : public KMO_ThumbRowsPort, public KMO_ThumbControllerPort, public KMO_ThumbDecoderPort {
 public:
  explicit KMO_ThumbAreaAdapter(thumbnail_data_t& thumbs);

  // The model's displayed rows.
  int rowCount() const override;
  QList<DualFileInfo> filesOfRows(QPoint range, bool all, unsigned mask, bool reversed) const override;
  QString pathOfRow(int row) const override;
  // -1 when the path is empty or not in the list.
  int rowOfPath(const QString& path) const override;

  // The controller and its views.
  QRect visibleRange() const override;
  int activeRow() const override;
  bool openRequestsQueued() const override;
  bool isStandardSelectionMode() const override;
  QSize filmstripCellSize() const override;
  QSize gridCellSize() const override;
  QSize filmstripViewSize() const override;
  int gridViewWidth() const override;
  int filmstripScrollBarWidth() const override;
  QRect filmstripItemRect(int row) const override;
  void scrollToCentre(int row, unsigned views) override;
  void ensureGridRowVisible(int row) override;
  void blockThumbSignals(bool block) override;
  void thumbIndexChanged(int row, bool urgent) override;
  void moveToFileByIndex(bool selectInView, int row, bool fast, bool urgent) override;
  void setFileActivationState(const QString& path, int state, bool setViewCurrent) override;
  void setThumbnailsRequested(int count) override;

  // The metadata decoder.
  void setVisibleThumbnails(int count) override;
  void decodeFiles(const QList<DualFileInfo>& files, unsigned mask, unsigned qflags) override;

 private:
  QModelIndex indexOfRow(int row) const;

  // Held by reference and not owned, so the controller must outlive the adapter.
  thumbnail_data_t& thumbs;
};
