#pragma once
// What the shortcut editor asks the user, as function objects: the key
// capture, the conflict messages, the file messages and the file names.
// The defaults run the real prompt, message boxes and file dialogs; tests
// replace them so the editor's nested modal loops never open.
#include <QFileDialog>
#include <QString>
#include <functional>

#include "shortcuts/base/kmo_user_event.h"

class QWidget;

// One trigger to record for an action of the editor.
struct key_capture_request_t {
  QString description;  // the action's description
  QString currentText;  // readable text of the trigger replaced; empty when adding
  unsigned flags = 0;   // the action's flags (bit 0: mouse buttons only)
  bool removeExtraShift = false;
  QWidget* parent = nullptr;
};

struct shortcut_editor_asks_t {
  // Records one trigger: true with `event` set, false when cancelled.
  std::function<bool(const key_capture_request_t& request, KMO_UserEvent& event)> capture;
  // A critical message with an OK button.
  std::function<void(QWidget* parent, const QString& text)> refuse;
  // A warning with an informative text: true only for Yes.
  std::function<bool(QWidget* parent, const QString& text, const QString& informative)> confirm;
  // An information message with an OK button.
  std::function<void(QWidget* parent, const QString& title, const QString& text)> inform;
  // The file dialogs: the chosen path, empty when cancelled.
  std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                        QFileDialog::Options options)>
      saveFileName;
  std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                        QFileDialog::Options options)>
      openFileName;
};

// The prompt, the message boxes and the file dialogs of the running program.
shortcut_editor_asks_t defaultShortcutEditorAsks();
