#pragma once
// What the opening road asks of the thumbnail controller and its model: the
// activation mark of the file being opened, the grid's selected file, the
// number of listed rows and the views' signal block.
#include <QString>

class KMO_ThumbActivationPort {
 public:
  virtual ~KMO_ThumbActivationPort() = default;
  // Marks the file's row (0 none, 2 being opened, 3 shown); an empty path
  // with state 0 clears the mark.
  virtual void setFileActivationState(const QString& path, int state, bool select) = 0;
  // The active thumbnail's path; with `firstIfNone` the first row's file
  // when none is active; else empty.
  virtual QString selectedFileName(bool firstIfNone) = 0;
  virtual int rowCount() = 0;
  virtual void blockThumbSignals(bool on) = 0;
};
