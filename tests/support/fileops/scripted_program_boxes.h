#pragma once
// The external-program commands' boxes answered by functions a test sets;
// a box it leaves unset is the window's own. Put in place for the test's
// lifetime.
#include <QString>

#include <functional>

#include "fileops/control/external_program_commands.h"
#include "fileops/control/window_external_programs.h"

namespace kmo::test {

class ScriptedProgramBoxes : public KMO_ExternalProgramBoxes {
 public:
  explicit ScriptedProgramBoxes(KMO_ExternalProgramCommands& commands)
      : commands_(commands), window_(*commands.externalProgramParts()) {
    commands_.setBoxes(this);
  }
  ~ScriptedProgramBoxes() override { commands_.setBoxes(nullptr); }

  std::function<bool(int slot)> editMissing;
  std::function<void()> notAllPassed;
  std::function<void(const QString& path)> notRevealed;
  std::function<int(KMO_ExternalProgsDialog& dialog)> dialog;

  bool askEditMissingProgram(int slot) override {
    return editMissing ? editMissing(slot) : window_.askEditMissingProgram(slot);
  }
  void warnNotAllFilesPassed() override { notAllPassed ? notAllPassed() : window_.warnNotAllFilesPassed(); }
  void warnNotRevealed(const QString& path) override {
    notRevealed ? notRevealed(path) : window_.warnNotRevealed(path);
  }
  int runDialog(KMO_ExternalProgsDialog& shown) override {
    return dialog ? dialog(shown) : window_.runDialog(shown);
  }

 private:
  KMO_ExternalProgramCommands& commands_;
  KMO_WindowExternalPrograms& window_;
};

}  // namespace kmo::test
