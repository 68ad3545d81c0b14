#include "shortcuts/base/shortcut_export.h"

#include <QHash>
#include <QRegularExpression>

#include "shortcuts/base/kmo_shortcuts.h"
#include "shortcuts/base/menu_action_defaults.h"

const QString shortcutsFileSignature = QStringLiteral("#Kelmora_Shortcuts");

namespace {

const QChar tab = QLatin1Char('\t');

// The fields of a body line: split at tabs, the separator the file writes,
// so a trigger whose name holds a blank stays whole. Surrounding blanks and
// a carriage return before the line end are dropped, and so are empty fields.
QStringList fieldsOf(const QString& line) {
  QStringList fields;
  for (const QString& field : line.split(tab)) {
    const QString trimmed = field.trimmed();
    if (!trimmed.isEmpty()) fields.append(trimmed);
  }
  return fields;
}

// The triggers at the positions the item's fixed mask marks.
QList<KMO_UserEvent> fixedTriggers(const KMO_ShortcutItem& item) {
  QList<KMO_UserEvent> fixed;
  for (int i = 0; i < item.events.size() && i < 32; ++i)
    if (item.fixedKeysMask & (1u << i)) fixed.append(item.events.at(i));
  return fixed;
}

}  // namespace

QStringList exportLines(const KMO_Shortcuts& shortcuts) {
  QStringList lines{shortcutsFileSignature + QStringLiteral(" Begin")};
  int chapter = -1;
  for (int row = 0; row < actionTableSize; ++row) {
    const menuActionDefaults_t& action = menuActionDefaults[row];
    if (action.helpChapter < 0) continue;
    const QString id = QString::fromLatin1(action.actionId);
    const auto item = shortcuts.items.constFind(id);
    if (item == shortcuts.items.cend()) continue;
    if (action.helpChapter != chapter && action.helpChapter < KMO_Shortcuts::helpChapters.size()) {
      chapter = action.helpChapter;
      lines.append(QStringLiteral("# ") + KMO_Shortcuts::helpChapters.at(chapter));
    }
    lines.append(id + tab + item->serialize(QKeySequence::PortableText).join(tab));
  }
  lines.append(shortcutsFileSignature + QStringLiteral("End"));
  return lines;
}

bool hasShortcutsSignature(const QString& firstLine) {
  const QStringList words = firstLine.split(QRegularExpression(QStringLiteral("\\s")), Qt::SkipEmptyParts);
  return !words.isEmpty() && words.first() == shortcutsFileSignature;
}

void importLines(const QStringList& lines, KMO_Shortcuts& shortcuts) {
  QHash<QString, QStringList> named;  // id -> trigger texts, across its lines
  for (const QString& line : lines) {
    const QStringList fields = fieldsOf(line);
    if (fields.isEmpty() || fields.first().startsWith(QLatin1Char('#'))) continue;
    if (!shortcuts.items.contains(fields.first())) continue;
    named[fields.first()].append(fields.mid(1));
  }
  for (const QString& id : shortcuts.ids) {
    KMO_ShortcutItem& item = shortcuts.items[id];
    const auto texts = named.constFind(id);
    if (item.helpChapter < 0 && texts == named.cend()) continue;
    QList<KMO_UserEvent> events = fixedTriggers(item);
    const int fixedCount = events.size();
    if (texts != named.cend()) {
      for (const QString& text : *texts) {
        const KMO_UserEvent event(text);
        if (!events.mid(0, fixedCount).contains(event)) events.append(event);
      }
    }
    item.events = events;
  }
}
