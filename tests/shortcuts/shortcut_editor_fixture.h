#pragma once
// A shortcut editor over the default registry whose capture prompt, message
// boxes and file dialogs are replaced: captures come from a queue, questions
// are answered from a flag, and every message is recorded.
#include <QLabel>
#include <QPushButton>
#include <QQueue>
#include <QStringList>

#include <memory>

#include "shortcuts/kmo_shortcuts_edit_group.h"
#include "shortcuts/kmo_shortcuts_editor.h"

namespace kmo::test {

struct EditorFixture {
  // The fixture's answers in place of the screen's.
  class Asks : public KMO_ShortcutEditorAsks {
   public:
    explicit Asks(EditorFixture& f) : f(f) {}
    bool capture(const key_capture_request_t& request, KMO_UserEvent& event) override {
      f.requests.append(request);
      if (f.captures.isEmpty()) return false;
      event = f.captures.dequeue();
      return true;
    }
    void refuse(QWidget*, const QString& text) override { f.refusals.append(text); }
    bool confirm(QWidget*, const QString& text, const QString& informative) override {
      f.questions << text << informative;
      return f.answerYes;
    }
    void inform(QWidget*, const QString& title, const QString& text) override { f.messages << title << text; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
                         QFileDialog::Options) override {
      return f.chosenFile;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&,
                         QFileDialog::Options) override {
      return f.chosenFile;
    }

   private:
    EditorFixture& f;
  };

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
    editor.asks = std::make_shared<Asks>(*this);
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
