/*
 * Turns preference values into menu texts, table indexes and yes/no answers. The functions keep no
 * state and touch no widget; numeric preferences for steps pass through one clamp first, so
 * out-of-range values still give a usable text or row.
 */
#include "widgets/base/menu_text_rules.h"

#include <QFileInfo>
#include <algorithm>
#include <iterator>

#include "widgets/base/batch_action_inputs.h"

const manual_ev_step_t kManualEvSteps[] = {
    {"1/12 EV", 0.0833334f}, {"1/6 EV", 0.1666667f}, {"1/4 EV", 0.25f}, {"1/3 EV", 0.3333333f},
    {"1/2 EV", 0.5f},        {"1 EV", 1.0f},         {"2 EV", 2.0f},
};
const int kManualEvStepCount = int(std::size(kManualEvSteps));

namespace menu_rules {

int clamped(int value) { return std::clamp(value, 0, 999999); }

// With the seven rows here, -3 selects row 0, 5 selects "1 EV" and 50 selects row 6, "2 EV".
int manualEvStepIndex(int preference) {
  return std::min(clamped(preference), kManualEvStepCount - 1);
}

// The character at index 1 is taken as the mnemonic, so the "&" must come first in the title:
// "&File" with "Key:Alt+F" in the set becomes "File".
QString topMenuTitle(const QString& title, const QSet<QString>& keySet) {
  if (title.size() < 2) return title;
  if (!keySet.contains(QStringLiteral("Key:Alt+%1").arg(title.at(1)))) return title;
  QString plain = title;
  return plain.remove(QLatin1Char('&'));
}

// A single arg() fills the lowest-numbered marker, so "%2" works alone: step 10 gives "+10 files".
QString largeJumpText(bool forward, int step) {
  return QString::fromLatin1(forward ? "+%2 files" : "-%2 files").arg(clamped(step));
}

QString selectMenuTitle(int singleFileKeysAsBatch) {
  return singleFileKeysAsBatch <= 0 ? QStringLiteral("Select/Batch") : QStringLiteral("Select");
}

QString externalProgramName(const QString& path, bool customLabelEnabled, const QString& customLabel) {
  if (customLabelEnabled && !customLabel.isEmpty()) return customLabel;
  const QString program = path.section(QLatin1Char('|'), 0, 0);
  // Just the last suffix is dropped: "/opt/a.b.sh|x" gives "a.b".
  return QFileInfo(program).completeBaseName();
}

QString clearRejectedText(bool useGlobalTrashFolder, const QString& trashFolderName) {
  return QStringLiteral("Clear %1 subfolder")
      .arg(useGlobalTrashFolder ? QStringLiteral("_Rejected") : trashFolderName);
}

bool featureMaskSatisfied(quint32 mask, quint32 features) { return (mask & features) == mask; }

bool batchRunAllowed(int count, int folderPathBytes) {
  if (count <= 100) return true;
  // Computed in 64 bits because the product can exceed an int. For 1000 files, 119 path bytes give
  // 129000 and pass; 120 give 130000 and fail.
  return qint64(count) * (qint64(folderPathBytes) + 10) <= 129999;
}

}  // namespace menu_rules
