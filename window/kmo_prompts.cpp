#include "window/kmo_prompts.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <memory>

#include "browse/opening/kmo_opening_prompt.h"
#include "folders/file_dialogs.h"
#include "prefs/base/kmo_interface_style.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

bool KMO_Prompts::exec(const KMO_MessageBox& box) {
  // The same box as every other described message: icon, rich text, the
  // relabelled OK, Cancel as default and the label's least width.
  const QString styleSheet = prefs_.ints.value(pref_key::DialogsFont, 0) > 0 ? style_.dialogStyle : QString();
  std::unique_ptr<QMessageBox> message(buildPromptBox(box, parent_, styleSheet));
  message->exec();
  return message->clickedButton() == message->button(QMessageBox::Ok);
}

QString KMO_Prompts::getOpenFileName(const QString& caption, const QString& dir, const QString& filter) {
  return chooseOpenFile(parent_, caption, dir, filter, QFileDialog::Options());
}

QString KMO_Prompts::getExistingDirectory(const QString& caption, const QString& dir) {
  return chooseFolder(parent_, caption, dir, QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
}
