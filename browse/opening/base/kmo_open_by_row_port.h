#pragma once
// What opening a file by its row asks of the thumbnail model, its
// controller and views.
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
};
