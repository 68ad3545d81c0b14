#pragma once
// The opening road's message boxes and Open dialog on the screen, modal
// over the main window.
#include <QString>

#include "browse/opening/base/kmo_prompt_port.h"

class QMessageBox;
class QWidget;

class KMO_OpeningPrompt : public KMO_PromptPort {
 public:
  // `dialogStyleSheet`: the main window's dialog style sheet, or empty
  // when the dialogs keep their own look.
  KMO_OpeningPrompt(QWidget* parent, const QString& dialogStyleSheet);

  bool exec(const KMO_MessageBox& box) override;
  QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QString getExistingDirectory(const QString& caption, const QString& dir) override;

  // The box as it is shown, not yet run; the caller owns it.
  static QMessageBox* build(const KMO_MessageBox& box, QWidget* parent, const QString& styleSheet);

 private:
  QWidget* parent_;
  QString styleSheet_;
};
