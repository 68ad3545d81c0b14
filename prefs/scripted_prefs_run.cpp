/*
 * Applies preference edits from a text file named by an environment variable, line by line,
 * straight to the maps of the given preferences object, and reports whether the file was read.
 */
#include "prefs/scripted_prefs_run.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>

#include "vocab/kmo_prefs.h"
#include "vocab/known_pref_keys.h"

int scriptedPreferencesRun(KMO_Prefs& prefs) {
  const QString path = qEnvironmentVariable("KMO_PREFS_EDITS");
  if (path.isEmpty()) return 0;
  QFile file(path);
  // A file that cannot be opened gives 0, just like an unset variable.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    const QString kind = line.section(QLatin1Char(' '), 0, 0);
    const QString name = line.section(QLatin1Char(' '), 1, 1);
    // Takes everything after the second space, so "s KEY a b" stores "a b".
    const QString value = line.section(QLatin1Char(' '), 2);
    // The file is outside input: only keys the program knows are written.
    const std::optional<pref_key_t> key = known_pref_key(name);
    if (!key) continue;
    // A line of another kind writes nothing; a number that cannot be parsed is written as 0.
    if (kind == QLatin1String("i"))
      prefs.ints[*key] = value.toInt();
    else if (kind == QLatin1String("f"))
      prefs.floats[*key] = value.toFloat();
    else if (kind == QLatin1String("s"))
      prefs.strings[*key] = value;
  }
  qDebug() << "Preferences edited from" << path;
  return 1;
}
