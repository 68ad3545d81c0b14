#pragma once
// The documents of the Help menu: the PDF documents of the installed data
// folder, and the table of all actions with their keys that is written as
// an HTML file for the browser.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class KMO_Shortcuts;
class QDir;
struct KMO_UserEvent;

// The name of the written table of actions and keys.
extern const char* const kmo_keys_table_name;  // "kelmora-keys.html"

// A folder of this run that only the user can open, made in the system's
// temporary folder on first use and removed when the program ends; the table
// of actions and keys is written there. Empty when it cannot be made.
QString private_help_folder();

// Opens `fileName` of `folder` with the system's default application when
// the file is readable; whether it was handed over. A missing file is
// ignored without a message.
bool open_help_document(const QDir& folder, const QString& fileName);

// The readable texts of `events`, in the system's key notation, each escaped
// for HTML.
QStringList keys2text(const QList<KMO_UserEvent>& events);

// Writes the table of actions and keys to `folder`/kelmora-keys.html,
// replacing an earlier one: the actions with a help chapter whose group mask
// fits `featureBits`, under one heading row per chapter; actions of the
// batch external programs' chapter only when `batchProgramShown` says their
// action is shown. Titles and keys are escaped for HTML. Returns the file's
// path, or an empty text when the file cannot be written.
QString writeShortcutsTable(const QString& folder, const KMO_Shortcuts& shortcuts, quint32 featureBits,
                            const std::function<bool(const QString& id)>& batchProgramShown);
