#pragma once
// The shortcut export file: the triggers of every action that has a help
// chapter, one tab-separated line per action in table order under "# "
// chapter lines, between the signature lines. Loading a file takes the
// trigger lists it names and keeps what the file cannot hold: the fixed
// triggers, and the triggers of actions without a help chapter, which are
// never written. Widget-free; the editor reads and writes the files.
#include <QString>
#include <QStringList>

class KMO_Shortcuts;

extern const QString shortcutsFileSignature;  // "#Kelmora_Shortcuts"

// The file's lines, without line ends, from the first signature line to the
// last.
QStringList exportLines(const KMO_Shortcuts& shortcuts);

// Whether the first line of a file carries the signature: its first
// blank-separated word is the signature exactly (leading blanks allowed).
bool hasShortcutsSignature(const QString& firstLine);

// Applies the lines after the first to `shortcuts`: every action with a help
// chapter, and every action a line names, gets its fixed triggers followed
// by the triggers its lines list (tab-separated, in order, across lines).
// Blank lines, lines starting with "#" and unknown ids are skipped.
void importLines(const QStringList& lines, KMO_Shortcuts& shortcuts);
