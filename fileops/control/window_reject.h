#pragma once
// The main window's side of rejecting, undeleting, clearing the reject
// folder and dropping files onto folders: the boxes and questions, over
// function objects that tests replace.
#include <QString>

#include <functional>

#include "fileops/base/drop_to_folder.h"
#include "fileops/base/reject_folders.h"
#include "fileops/control/fileops_parts.h"

class ClearRejectedWarn;

class KMO_WindowReject {
 public:
  explicit KMO_WindowReject(const kmo_fileops_parts_t& window);

  // A warning or critical box with an OK button.
  std::function<void(const kmo_folder_box_t& box)> showBox;
  // Runs the clearing's confirmation; answers its result (QMessageBox::Ok
  // to go ahead).
  std::function<int(ClearRejectedWarn& box)> runConfirmation;
  // The drop question.
  std::function<kmo_drop_choice(const kmo_drop_question_t& question)> askDrop;

 private:
  const kmo_fileops_parts_t window_;
};
