#pragma once
// The questions and message windows of the start-up: a Yes/No question and
// the shader compile errors shown modally before the run ends.
#include <QString>

class KMO_StartupPrompts {
 public:
  virtual ~KMO_StartupPrompts() = default;
  // True for Yes.
  virtual bool askYesNo(const QString& title, const QString& text) = 0;
  virtual void showShaderErrors(const QString& errors, const QString& title, const QString& message) = 0;
};

// The message boxes on the screen.
class KMO_StartupMessageBoxes : public KMO_StartupPrompts {
 public:
  bool askYesNo(const QString& title, const QString& text) override;
  void showShaderErrors(const QString& errors, const QString& title, const QString& message) override;
};
