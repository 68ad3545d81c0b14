#pragma once
// The prompts of the main window: message boxes described as data and the
// file and folder dialogs, shown modally over their parent window. A box
// takes the dialogs' style sheet while "Standard dialogs font size" is set,
// as every other message box of the window does.
#include "browse/opening/base/kmo_prompt_port.h"
#include "services/kmo_prompt_service.h"

class KMO_Prefs;
class QWidget;
struct kmo_interface_style_t;

class KMO_Prompts : public kmo_prompt_service, public KMO_PromptPort {
 public:
  KMO_Prompts(QWidget* parent, const KMO_Prefs& prefs, const kmo_interface_style_t& style)
      : parent_(parent), prefs_(prefs), style_(style) {}

  bool exec(const KMO_MessageBox& box) override;
  QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QString getExistingDirectory(const QString& caption, const QString& dir) override;

 private:
  QWidget* parent_;
  const KMO_Prefs& prefs_;
  const kmo_interface_style_t& style_;
};
