#pragma once
// A shortcut editor over the default registry whose capture prompt, message
// boxes and file dialogs are replaced: captures come from a queue, questions
// are answered from a flag, and every message is recorded.
#include <QLabel>
#include <QPushButton>
#include <QQueue>
#include <QStringList>

#include "shortcuts/kmo_shortcuts_edit_group.h"
#include "shortcuts/kmo_shortcuts_editor.h"

namespace kmo::test {

struct EditorFixture {
  KMO_Shortcuts registry;
  KMO_ShortcutsEditor editor;
  QQueue<KMO_UserEvent> captures;  // an empty queue cancels the capture
  QList<key_capture_request_t> requests;
  bool answerYes = true;
  QStringList refusals;   // critical texts
  QStringList questions;  // warning text, then informative text
  QStringList messages;   // information title, then text
  QString chosenFile;     // what the file dialogs answer

  explicit EditorFixture(unsigned features = 0, bool fixShift = true)
      : editor(registry, QRect(), features, fixShift, nullptr) {
    editor.asks.capture = [this](const key_capture_request_t& request, KMO_UserEvent& event) {
      requests.append(request);
      if (captures.isEmpty()) return false;
      event = captures.dequeue();
      return true;
    };
    editor.asks.refuse = [this](QWidget*, const QString& text) { refusals.append(text); };
    editor.asks.confirm = [this](QWidget*, const QString& text, const QString& informative) {
      questions << text << informative;
      return answerYes;
    };
    editor.asks.inform = [this](QWidget*, const QString& title, const QString& text) { messages << title << text; };
    editor.asks.saveFileName = [this](QWidget*, const QString&, const QString&, const QString&, QFileDialog::Options) {
      return chosenFile;
    };
    editor.asks.openFileName = editor.asks.saveFileName;
  }

  // The buttons of an action's line: add, then trigger and remove per trigger.
  QList<QPushButton*> buttons(const char* id) {
    const KMO_ShortcutItem& item = editor.shortcuts.items[id];
    return editor.groups.at(item.helpChapter)->rows.at(editor.lineOfAction.value(id));
  }
  QStringList buttonTexts(const char* id) {
    QStringList texts;
    for (QPushButton* button : buttons(id)) texts.append(button->text());
    return texts;
  }
  // Presses a button of an action's line, as a user does.
  void press(const char* id, int button, const char* captured = nullptr) {
    if (captured) captures.enqueue(KMO_UserEvent(QString::fromUtf8(captured)));
    emit buttons(id).at(button)->pressed();
  }
  QStringList triggers(const char* id) {
    return editor.shortcuts.items[id].serialize(QKeySequence::PortableText);
  }
};

}  // namespace kmo::test
