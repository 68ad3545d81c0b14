/*
 * Stands between the copy/move code and its window: each box request arrives at an override, which
 * calls the test's function if one is set and otherwise passes the same arguments to the window.
 * The constructor registers the object with the window and the destructor clears that
 * registration, so the window must outlive it.
 */
#pragma once
// The copy and move commands' boxes and dialogs answered by functions a
// test sets; a box it leaves unset is the window's own. Put in place for
// the test's lifetime.
#include <QString>

#include <functional>

#include "fileops/control/window_copy_move.h"

namespace kmo::test {

class ScriptedCopyMoveBoxes : public KMO_CopyMoveBoxes {
 public:
  // The body runs after all members are built, so the window never receives an object whose
  // functions are not yet constructed.
  explicit ScriptedCopyMoveBoxes(KMO_WindowCopyMove& window) : window_(window) { window_.setBoxes(this); }
  // Resets to null rather than to whatever was set before, so two of these on one window do not
  // nest.
  ~ScriptedCopyMoveBoxes() override { window_.setBoxes(nullptr); }

  // Looked up at each call, so a test may set, replace or empty these between operations.
  std::function<bool(kmo_cm_box kind, const QString& title, const QString& text)> box;
  std::function<void(const QString& title, const QString& text, bool styled)> warning;
  std::function<QString(const QString& verb, int count, const QString& name)> subfolderName;
  std::function<QString(const QString& title, const QString& start)> folder;
  std::function<void(const QString& title, const QString& text, int labelWidthChars)> summary;

  bool askBox(kmo_cm_box kind, const QString& title, const QString& text) override {
    return box ? box(kind, title, text) : window_.askBox(kind, title, text);
  }
  unsigned askOverwriteBox(const QString& fileName, const QString& folder, int conflicts,
                           unsigned flags) override {
    // Has no scripted function and always reaches the window; `folder` here is the parameter,
    // which hides the member of that name.
    return window_.askOverwriteBox(fileName, folder, conflicts, flags);
  }
  kmo_undo_failure_answer askFailureBox(const QString& title, const QString& text,
                                        const QString& stopText) override {
    return window_.askFailureBox(title, text, stopText);
  }
  void warnBox(const QString& title, const QString& text, bool styled) override {
    warning ? warning(title, text, styled) : window_.warnBox(title, text, styled);
  }
  QString askSubfolderName(const QString& verb, int count, const QString& name) override {
    return subfolderName ? subfolderName(verb, count, name) : window_.askSubfolderName(verb, count, name);
  }
  QString askFolder(const QString& title, const QString& start) override {
    return folder ? folder(title, start) : window_.askFolder(title, start);
  }
  void showSummary(const QString& title, const QString& text, int labelWidthChars) override {
    summary ? summary(title, text, labelWidthChars) : window_.showSummary(title, text, labelWidthChars);
  }

 private:
  KMO_WindowCopyMove& window_;
};

}  // namespace kmo::test
