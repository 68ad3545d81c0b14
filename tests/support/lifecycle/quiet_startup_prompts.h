#pragma once
// Start-up prompts that show nothing: the Yes/No question is answered by
// `answer` (No when unset) and the shader errors shown are kept.
#include <QString>

#include <functional>
#include <utility>

#include "lifecycle/startup_prompts.h"

class QuietStartupPrompts : public KMO_StartupPrompts {
 public:
  QuietStartupPrompts() = default;
  explicit QuietStartupPrompts(std::function<bool(const QString&, const QString&)> answer)
      : answer(std::move(answer)) {}

  bool askYesNo(const QString& title, const QString& text) override { return answer && answer(title, text); }
  void showShaderErrors(const QString& errors, const QString& title, const QString&) override {
    shownErrors = errors;
    shownTitle = title;
  }

  std::function<bool(const QString&, const QString&)> answer;
  QString shownErrors;
  QString shownTitle;
};
