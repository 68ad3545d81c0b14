#pragma once
// The prompts of the main window: message boxes described as data and the
// file and folder dialogs, shown modally over their parent window.
#include "browse/opening/base/kmo_prompt_port.h"
#include "services/kmo_prompt_service.h"

class QWidget;

class KMO_Prompts : public kmo_prompt_service, public KMO_PromptPort {
 public:
  explicit KMO_Prompts(QWidget* parent) : parent_(parent) {}

  bool exec(const KMO_MessageBox& box) override;
  QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QString getExistingDirectory(const QString& caption, const QString& dir) override;

 private:
  QWidget* parent_;
};
