#pragma once
// Modal messages and questions shown over the main window: a message box
// described as data, the file-open dialog and the folder dialog.
#include <QString>

#include "browse/opening/base/kmo_message_box.h"

class kmo_prompt_service {
 public:
  // Shows the box modally; true when it was closed with OK.
  virtual bool exec(const KMO_MessageBox& box) = 0;
  // The file-open dialog; the chosen path, empty when cancelled.
  virtual QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
  // The folder dialog (folders only, read-only); empty when cancelled.
  virtual QString getExistingDirectory(const QString& caption, const QString& dir) = 0;

 protected:
  ~kmo_prompt_service() = default;
};
