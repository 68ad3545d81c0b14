#pragma once
// The reject, clearing and drop commands' boxes answered by functions a
// test sets; a box it leaves unset is the window's own. Put in place for
// the test's lifetime.
#include <functional>

#include "fileops/control/reject_commands.h"
#include "fileops/control/window_reject.h"

namespace kmo::test {

class ScriptedRejectBoxes : public KMO_RejectBoxes {
 public:
  explicit ScriptedRejectBoxes(KMO_RejectCommands& commands)
      : commands_(commands), window_(*commands.rejectParts()) {
    commands_.setBoxes(this);
  }
  ~ScriptedRejectBoxes() override { commands_.setBoxes(nullptr); }

  std::function<void(const kmo_folder_box_t& box)> box;
  std::function<int(ClearRejectedWarn& box)> confirmation;
  std::function<kmo_drop_choice(const kmo_drop_question_t& question)> drop;

  void showBox(const kmo_folder_box_t& shown) override { box ? box(shown) : window_.showBox(shown); }
  int runConfirmation(ClearRejectedWarn& shown) override {
    return confirmation ? confirmation(shown) : window_.runConfirmation(shown);
  }
  kmo_drop_choice askDrop(const kmo_drop_question_t& question) override {
    return drop ? drop(question) : window_.askDrop(question);
  }

 private:
  KMO_RejectCommands& commands_;
  KMO_WindowReject& window_;
};

}  // namespace kmo::test
