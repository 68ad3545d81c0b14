#pragma once
// Message boxes and the Open dialog without a screen: keeps every box
// shown and answers with what the test set.
#include <QList>

#include <functional>

#include "browse/opening/base/kmo_prompt_port.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakePrompt : public KMO_PromptPort, public FakeCalls {
 public:
  bool exec(const KMO_MessageBox& box) override {
    boxes << box;
    note("exec " + box.title);
    if (whileUp) whileUp(box);
    return answerOk;
  }
  QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override {
    note(QStringLiteral("getOpenFileName %1|%2|%3").arg(caption, dir, filter));
    return chosenFile;
  }
  QString getExistingDirectory(const QString& caption, const QString& dir) override {
    note(QStringLiteral("getExistingDirectory %1|%2").arg(caption, dir));
    return chosenFolder;
  }

  QList<KMO_MessageBox> boxes;
  // Runs while a box is up, as the events a modal box lets through do.
  std::function<void(const KMO_MessageBox&)> whileUp;
  bool answerOk = true;
  QString chosenFile;
  QString chosenFolder;
};

}  // namespace kmo::test
