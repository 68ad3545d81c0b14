#include "app/base/dimmable_sheet.h"

namespace {

// Where the element a selector styles begins: after its last combinator.
int subjectStart(const QString& selector) {
  int start = 0;
  for (int i = 0; i < selector.size(); ++i)
    if (selector[i] == QLatin1Char(' ') || selector[i] == QLatin1Char('>')) start = i + 1;
  return start;
}

QString subjectType(const QString& selector) {
  int i = subjectStart(selector);
  if (i < selector.size() && selector[i] == QLatin1Char('.')) ++i;
  const int first = i;
  while (i < selector.size() && (selector[i].isLetterOrNumber() || selector[i] == QLatin1Char('_'))) ++i;
  return i > first ? selector.mid(first, i - first) : QStringLiteral("QWidget");
}

QString scopedSelector(const QString& selector, const char* state) {
  const int start = subjectStart(selector);
  const int pseudo = selector.indexOf(QLatin1Char(':'), start);
  QString out = selector;
  out.insert(pseudo < 0 ? out.size() : pseudo,
             QStringLiteral("[%1=\"%2\"]").arg(QLatin1String(kKmoDimmedProperty), QLatin1String(state)));
  return out;
}

// The rules of one type, or of every type not in `types`, as compared.
QStringList comparable(const QVector<kmo_sheet_rule_t>& rules, const QSet<QString>& types, bool inTypes) {
  QStringList out;
  for (const kmo_sheet_rule_t& rule : rules)
    if (types.contains(rule.type) == inTypes)
      out << rule.selector + QLatin1Char('{') + rule.block.simplified();
  return out;
}

}  // namespace

std::optional<QVector<kmo_sheet_rule_t>> kmo_sheetRules(const QString& sheet) {
  // Comments go; a quoted text could hold braces or commas, so a sheet with
  // one is not split.
  QString text;
  for (int i = 0; i < sheet.size(); ++i) {
    if (sheet[i] == QLatin1Char('/') && i + 1 < sheet.size() && sheet[i + 1] == QLatin1Char('*')) {
      const int end = sheet.indexOf(QLatin1String("*/"), i + 2);
      if (end < 0) return std::nullopt;
      i = end + 1;
      continue;
    }
    if (sheet[i] == QLatin1Char('"') || sheet[i] == QLatin1Char('\'')) return std::nullopt;
    text += sheet[i];
  }
  QVector<kmo_sheet_rule_t> rules;
  int at = 0;
  while (true) {
    const int open = text.indexOf(QLatin1Char('{'), at);
    if (open < 0) break;
    const int close = text.indexOf(QLatin1Char('}'), open);
    const int next = text.indexOf(QLatin1Char('{'), open + 1);
    if (close < 0 || (next >= 0 && next < close)) return std::nullopt;
    const QString selectors = text.mid(at, open - at);
    if (selectors.contains(QLatin1Char('}'))) return std::nullopt;
    const QString block = text.mid(open + 1, close - open - 1);
    for (const QString& part : selectors.split(QLatin1Char(','))) {
      const QString selector = part.simplified();
      if (selector.isEmpty()) return std::nullopt;
      rules.append({selector, block, subjectType(selector)});
    }
    at = close + 1;
  }
  if (!text.mid(at).trimmed().isEmpty()) return std::nullopt;
  return rules;
}

QSet<QString> kmo_sheetTypes(const QVector<kmo_sheet_rule_t>& normal,
                             const QVector<kmo_sheet_rule_t>& dimmed) {
  QSet<QString> types;
  for (const kmo_sheet_rule_t& rule : normal) types.insert(rule.type);
  for (const kmo_sheet_rule_t& rule : dimmed) types.insert(rule.type);
  return types;
}

QSet<QString> kmo_sheetDifferingTypes(const QVector<kmo_sheet_rule_t>& normal,
                                      const QVector<kmo_sheet_rule_t>& dimmed) {
  QSet<QString> differing;
  for (const QString& type : kmo_sheetTypes(normal, dimmed)) {
    const QSet<QString> one{type};
    if (comparable(normal, one, true) != comparable(dimmed, one, true)) differing.insert(type);
  }
  return differing;
}

std::optional<QString> kmo_dimmableSheet(const QVector<kmo_sheet_rule_t>& normal,
                                         const QVector<kmo_sheet_rule_t>& dimmed,
                                         const QSet<QString>& scoped) {
  if (comparable(normal, scoped, false) != comparable(dimmed, scoped, false)) return std::nullopt;
  // The normal sheet in its order, its scoped rules for the normal state;
  // then the dimmed sheet's scoped rules. The unscoped rules style other
  // widgets than the scoped ones, so where the dimmed rules stand among
  // them changes nothing.
  QString out;
  for (const kmo_sheet_rule_t& rule : normal) {
    const QString selector =
        scoped.contains(rule.type) ? scopedSelector(rule.selector, "false") : rule.selector;
    out += selector + QLatin1Char('{') + rule.block + QLatin1String("} ");
  }
  for (const kmo_sheet_rule_t& rule : dimmed)
    if (scoped.contains(rule.type))
      out += scopedSelector(rule.selector, "true") + QLatin1Char('{') + rule.block + QLatin1String("} ");
  return out;
}
