#pragma once
// What the shortcut editor asks the user: the key capture, the conflict
// messages, the file messages and the file names. The screen's answers run
// the real prompt, message boxes and file dialogs; tests answer in their
// place so the editor's nested modal loops never open.
#include <QFileDialog>
#include <QString>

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

class KMO_ShortcutEditorAsks {
 public:
  virtual ~KMO_ShortcutEditorAsks() = default;
  // Records one trigger: true with `event` set, false when cancelled.
  virtual bool capture(const key_capture_request_t& request, KMO_UserEvent& event) = 0;
  // A critical message with an OK button.
  virtual void refuse(QWidget* parent, const QString& text) = 0;
  // A warning with an informative text: true only for Yes.
  virtual bool confirm(QWidget* parent, const QString& text, const QString& informative) = 0;
  // An information message with an OK button.
  virtual void inform(QWidget* parent, const QString& title, const QString& text) = 0;
  // The file dialogs: the chosen path, empty when cancelled.
  virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                               const QString& filter, QFileDialog::Options options) = 0;
  virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                               const QString& filter, QFileDialog::Options options) = 0;
};

// The prompt, the message boxes and the file dialogs of the running program.
class KMO_ShortcutEditorScreenAsks : public KMO_ShortcutEditorAsks {
 public:
  bool capture(const key_capture_request_t& request, KMO_UserEvent& event) override;
  void refuse(QWidget* parent, const QString& text) override;
  bool confirm(QWidget* parent, const QString& text, const QString& informative) override;
  void inform(QWidget* parent, const QString& title, const QString& text) override;
  QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                       QFileDialog::Options options) override;
  QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                       QFileDialog::Options options) override;
};
