#pragma once
// What opening a file by its row asks of the thumbnail model, its
// controller and views, and of the opening by path.
#include <QString>

class KMO_OpenByRowPort {
 public:
  virtual ~KMO_OpenByRowPort() = default;
  virtual int rowCount() = 0;
  // The main path of a row.
  virtual QString pathOfRow(int row) = 0;
  // Whether the row is under the application's own check-mark selection.
  virtual bool ownSelection(int row) = 0;
  // Empties the thumbnail views' queue of activations not yet opened.
  virtual void clearFiles() = 0;
  virtual bool gridShown() = 0;
  // Moves the grid's cursor to the row, which makes it current and queues
  // its activation, and gives the grid the keyboard focus.
  virtual void moveGridCursor(int row) = 0;
  // Makes the row current and selected in the thumbnail selection model;
  // the views then queue its activation.
  virtual void selectRow(int row) = 0;
  // The opening by path of a row's file, and of the file a page step
  // reaches; the caller holds the processing lock in both.
  virtual void openRowFile(const QString& path, int direction) = 0;
  virtual void pageToRowFile(const QString& path, int direction) = 0;
};
