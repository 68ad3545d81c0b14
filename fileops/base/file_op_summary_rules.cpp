/*
 * Words the box shown after a file operation from its undo record. fileOpSummaryTexts first rules
 * out the cases without a box, then joins the first item's name, the counts, the verb and the part
 * from destinationPart into title and text.
 */
#include "fileops/base/file_op_summary_rules.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "vocab/kmo_undo_record.h"

namespace {

struct summary_words_t {
  int type;
  const char* verb;
  const char* past;
};

// Also the list of types that get a box: a record of another type returns an unshown summary.
constexpr summary_words_t kSummaryWords[] = {
    {4, "copy", "copied"},
    {5, "move", "moved"},
    {6, "reject", "moved to rejected"},
    {10, "rename", "renamed"},
};

QString destinationPart(const KMO_Undo_record& record) {
  if (record.type == 6) return QStringLiteral("to rejected folder");
  if (record.type == 10) return QString();
  // Needs a record with items, which the caller has checked. The first file's target folder stands
  // for the whole operation.
  const auto& first = record.items.first();
  const QString folder = first.files.isEmpty() ? QString() : QFileInfo(first.files.first().to).absolutePath();
  return QStringLiteral("to <b>%1</b>").arg(QDir::toNativeSeparators(folder));
}

}  // namespace

file_op_summary_t fileOpSummaryTexts(const KMO_Undo_record& record, int summaryPreference, bool progressShown) {
  file_op_summary_t summary;
  if (record.items.isEmpty() || summaryPreference <= 0 || (summaryPreference == 1 && progressShown)) return summary;
  const auto words = std::find_if(std::begin(kSummaryWords), std::end(kSummaryWords),
                                  [&](const summary_words_t& w) { return w.type == record.type; });
  if (words == std::end(kSummaryWords)) return summary;

  const int n = record.items.size();
  const QString name = QStringLiteral("<b>%1</b>").arg(QFileInfo(record.items.first().path).fileName());
  const QString others = n >= 2 ? QStringLiteral("(and %1 other files)").arg(n - 1) : QString();
  int associated = 0;
  // One file per item is the main one and the rest are associated: items with 3, 1 and 0 files
  // give 2 + 0 + 0. The lower bound keeps an item without files from subtracting one.
  for (const auto& item : record.items) associated += std::max(0, int(item.files.size()) - 1);
  const QString associatedPart =
      associated > 0 ? QStringLiteral("<br>(and %1 associated file%2)")
                           .arg(QString::number(associated), associated > 1 ? QStringLiteral("s") : QString())
                     : QString();
  const QString destination = destinationPart(record);

  summary.shown = true;
  summary.title = QStringLiteral("File%1 %2 completed")
                      .arg(n > 1 ? QStringLiteral("s") : QString(), QString::fromLatin1(words->verb));
  summary.text = QStringLiteral("%1 %2 %3<br>%4 %5 %6")
                     .arg(name, others, associatedPart, n > 1 ? QStringLiteral("are") : QStringLiteral("is"),
                          QString::fromLatin1(words->past), destination);
  // The lengths include the bold tags, seven characters a pair, so a 20-character name counts 27
  // and the minimum of 30 still applies.
  summary.labelWidthChars = std::max({30, int(destination.size()), int(name.size() + others.size())});
  return summary;
}
