/*
 * Shows the editor's questions as modal windows and turns the outcome into plain return values.
 * The prompt and the message boxes block in a nested event loop until the user answers, so other
 * objects can change or go away meanwhile. capture handles the case of its own prompt being
 * deleted in that time.
 */
#include "shortcuts/shortcut_editor_asks.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "folders/file_dialogs.h"
#include "shortcuts/kmo_key_capture.h"

bool KMO_ShortcutEditorScreenAsks::capture(const key_capture_request_t& request, KMO_UserEvent& event) {
  auto prompt = std::make_unique<KMO_KeyCapture>(request.description, request.currentText, request.flags,
                                                 request.removeExtraShift, request.parent);
  // QPointer turns null by itself when the prompt is destroyed, whereas the unique_ptr would keep
  // the dangling address.
  QPointer<KMO_KeyCapture> alive(prompt.get());
  const int result = prompt->exec();
  // A prompt whose parent went away during the loop is gone with it.
  if (!alive) {
    // The parent has already deleted the prompt; release() gives up ownership so that the
    // unique_ptr does not delete it a second time.
    prompt.release();
    return false;
  }
  // A cancelled prompt leaves the caller's event as it was.
  if (result > 0) event = prompt->capturedEvent;
  return result > 0;
}

void KMO_ShortcutEditorScreenAsks::refuse(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

bool KMO_ShortcutEditorScreenAsks::confirm(QWidget* parent, const QString& text, const QString& informative) {
  QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Yes | QMessageBox::No, parent);
  box.setInformativeText(informative);
  // Enter answers Yes; choosing No or closing the box gives false.
  box.setDefaultButton(QMessageBox::Yes);
  box.button(QMessageBox::Yes)->setFocusPolicy(Qt::StrongFocus);
  box.button(QMessageBox::No)->setFocusPolicy(Qt::StrongFocus);
  return box.exec() == QMessageBox::Yes;
}

void KMO_ShortcutEditorScreenAsks::inform(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

QString KMO_ShortcutEditorScreenAsks::saveFileName(QWidget* parent, const QString& caption,
                                                   const QString& folder, const QString& filter,
                                                   QFileDialog::Options options) {
  return chooseSaveFile(parent, caption, folder, filter, options);
}

QString KMO_ShortcutEditorScreenAsks::openFileName(QWidget* parent, const QString& caption,
                                                   const QString& folder, const QString& filter,
                                                   QFileDialog::Options options) {
  return chooseOpenFile(parent, caption, folder, filter, options);
}
