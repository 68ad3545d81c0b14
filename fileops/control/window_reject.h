#pragma once
// The boxes and questions of rejecting, undeleting, clearing the reject
// folder and dropping files onto folders: the window answers them, tests
// answer them from a script.
#include <QString>

#include "fileops/base/drop_to_folder.h"
#include "fileops/base/reject_folders.h"
#include "fileops/control/fileops_parts.h"

class ClearRejectedWarn;

class KMO_RejectBoxes {
 public:
  virtual ~KMO_RejectBoxes() = default;
  // A warning or critical box with an OK button.
  virtual void showBox(const kmo_folder_box_t& box) = 0;
  // Runs the clearing's confirmation; answers its result (QMessageBox::Ok
  // to go ahead).
  virtual int runConfirmation(ClearRejectedWarn& box) = 0;
  // The drop question.
  virtual kmo_drop_choice askDrop(const kmo_drop_question_t& question) = 0;
};

// The window's boxes, over the window and styled as the preferences ask.
class KMO_WindowReject : public KMO_RejectBoxes {
 public:
  explicit KMO_WindowReject(const kmo_fileops_parts_t& window);

  void showBox(const kmo_folder_box_t& box) override;
  int runConfirmation(ClearRejectedWarn& box) override;
  kmo_drop_choice askDrop(const kmo_drop_question_t& question) override;

 private:
  const kmo_fileops_parts_t window_;
};
