#pragma once
// The pieces the mouse and wheel triggers are written and read with: the
// table of mouse buttons and the modifier words.
#include <QKeySequence>
#include <QString>

struct mouse_button_t {
  quint32 mask;  // Qt mouse-button value
  const char* name;
  const char* fullName;
};

// The 28 mouse buttons, lowest bit first (row 0 is "no button").
extern const mouse_button_t m_buttons[];
extern const int m_buttonsSize;

// The modifier words of `modifiers` as a key sequence writes them, each with
// its "+" ("Ctrl+Alt+"); empty without modifiers.
QString mod2string(quint32 modifiers, QKeySequence::SequenceFormat format);
// The modifier bits named by the "+"-separated words of `text`, in any case
// and order; unknown words are ignored.
quint32 string2mod(const QString& text);

// The name of the lowest button in `button`; "None" when it holds none.
QString but2string(quint32 button);
QString but2fullstring(quint32 button);
// The button named exactly `text`; 0 when no button has that name.
quint32 string2but(const QString& text);

// Splits "<modifiers>+<name>" at its last "+": the modifier bits before it
// and the name after it. A "+" at the very start belongs to the name.
void splitTriggerText(const QString& text, quint32& modifiers, QString& name);
