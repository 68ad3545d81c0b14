/*
 * Decides what the external-program dialogs list and what the decisions write into the slots.
 * extDialogRows picks the rows, numbers them and lets setExtRowKind give each a kind and a default
 * action; extRowChoices words the choices for that kind. The three change functions then read the
 * action, where 1 empties a slot and 2 takes the replacement, and return writes with 1-based
 * slots.
 */
#include "fileops/base/external_program_rows.h"

void setExtRowKind(extExistingProgInfo_t& row) {
  if (row.path.size() < 2) {
    const bool offered = row.replacementVersion > 0;
    row.kind = offered ? 18 : 34;
    row.action = offered ? 2 : 0;
  } else if (row.exists) {
    // An installed program is offered only a strictly newer one: version 5 against 7 gives kind 21
    // and action 2, 7 against 7 gives kind 37 and action 0.
    const bool newer = row.replacementVersion > row.version;
    row.kind = newer ? 21 : 37;
    row.action = newer ? 2 : 0;
  } else {
    const bool offered = row.replacementVersion > 0;
    row.kind = offered ? 25 : 41;
    row.action = offered ? 2 : 1;
  }
}

QStringList extRowChoices(int kind, unsigned mode) {
  if (mode & EXT_MODE_FOUND) return {QStringLiteral("Skip"), QStringLiteral("Use this app")};
  switch (kind) {
    case 18:
      // Without a "Disable" choice, "Install" stands at index 1 although the default action of
      // this kind is 2, so index and action differ here.
      return {QStringLiteral("Keep slot empty"), QStringLiteral("Install")};
    case 21:
      return {QStringLiteral("Keep current"), QStringLiteral("Disable"), QStringLiteral("Upgrade")};
    case 37:
      return {QStringLiteral("Keep current"), QStringLiteral("Disable")};
    case 25:
      return {QStringLiteral("Ignore"), QStringLiteral("Disable"), QStringLiteral("Upgrade")};
    case 41:
      return {QStringLiteral("Ignore"), QStringLiteral("Disable")};
    default:
      return {};
  }
}

QList<extExistingProgInfo_t> extDialogRows(const QList<extExistingProgInfo_t>& list, unsigned mode) {
  QList<extExistingProgInfo_t> rows;
  for (int i = 0; i < list.size(); ++i) {
    const extExistingProgInfo_t& row = list[i];
    if (!(mode & EXT_MODE_ALL_ROWS) && (row.exists || row.path.isEmpty())) continue;
    rows.append(row);
    // The index in the full list is kept, as filtering shifts the rows: a lone missing program at
    // index 3 becomes row 0 but must still write slot 4.
    rows.last().slot = i;
    setExtRowKind(rows.last());
  }
  return rows;
}

namespace {
bool isTarnfield(const QString& path) { return path.contains(QLatin1String("Tarnfield"), Qt::CaseInsensitive); }
}  // namespace

QList<kmo_slot_change_t> foundProgramsChanges(const QList<extExistingProgInfo_t>& rows) {
  QList<kmo_slot_change_t> changes;
  // The slot comes from the row's position, not from its slot field, so the rows must be
  // unfiltered and in slot order.
  for (int i = 0; i < rows.size() && i < 10; ++i) {
    if (rows[i].action != 2) continue;
    kmo_slot_change_t c;
    c.slot = i + 1;
    c.program = rows[i].replacementPath;
    if (isTarnfield(c.program)) c.batchSupport = 0;
    changes.append(c);
  }
  return changes;
}

QList<kmo_slot_change_t> missingProgramsChanges(const QList<extExistingProgInfo_t>& rows) {
  QList<kmo_slot_change_t> changes;
  for (const extExistingProgInfo_t& row : rows) {
    kmo_slot_change_t c;
    c.slot = row.slot + 1;
    if (row.action == 1) {
      changes.append(c);
    } else if (row.action == 2 && row.kind == 25 && row.replacementVersion > 0) {
      c.program = row.replacementPath;
      changes.append(c);
    }
  }
  return changes;
}

QList<kmo_slot_change_t> rescanChanges(const QList<extExistingProgInfo_t>& rows, const QStringList& values) {
  QList<kmo_slot_change_t> changes;
  for (const extExistingProgInfo_t& row : rows) {
    if (row.slot < 0 || row.slot > 9) continue;
    kmo_slot_change_t c;
    c.slot = row.slot + 1;
    if (row.action == 1) {
      c.batchSupport = 0;
      c.clearLabel = true;
      changes.append(c);
    } else if (row.action == 2 && row.replacementVersion > 0 && !row.replacementPath.isEmpty()) {
      const QString current = values.value(row.slot);
      // Only the first field is replaced: "/old/app|-x" becomes "/new/app|-x".
      if (current.contains(QLatin1Char('|'))) {
        QStringList parts = current.split(QLatin1Char('|'));
        parts[0] = row.replacementPath;
        c.program = parts.join(QLatin1Char('|'));
      } else {
        c.program = row.replacementPath;
      }
      // A row without a positive version gets its batch setting and label set anew; an upgrade
      // from a known version leaves both alone.
      if (row.version <= 0) {
        c.batchSupport = isTarnfield(row.replacementPath) ? 0 : 1;
        c.clearLabel = true;
        c.reveal = true;
      }
      changes.append(c);
    }
  }
  return changes;
}
