#pragma once
// Two style sheets of one widget, a normal and a dimmed one, written as one
// sheet whose rules for some widget types hold in one state only: each such
// rule is scoped by the dynamic property `kmoDimmed` ("false" or "true") on
// the element it styles. A widget that switches between the two states then
// keeps one sheet and only flips the property on the widgets those rules
// style, which costs far less than parsing and applying another sheet to the
// widget and all its children. Within a state every rule that holds keeps
// its order and gains the same specificity, so a state looks exactly as its
// own sheet does.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// One rule of a sheet with one selector (a rule of several selectors is
// split into one a selector, in place, which styles the same).
struct kmo_sheet_rule_t {
  QString selector;
  QString block;  // the declarations between the braces, as written
  QString type;   // the class name of the element the selector styles;
                  // "QWidget" where the selector names none
};

inline constexpr const char* kKmoDimmedProperty = "kmoDimmed";

// The rules of a sheet in order; nothing when the sheet cannot be split
// safely (unbalanced braces, a brace inside a block, a quoted text).
std::optional<QVector<kmo_sheet_rule_t>> kmo_sheetRules(const QString& sheet);

// The class names the rules of either sheet style.
QSet<QString> kmo_sheetTypes(const QVector<kmo_sheet_rule_t>& normal,
                             const QVector<kmo_sheet_rule_t>& dimmed);

// The class names whose rules differ between the two sheets.
QSet<QString> kmo_sheetDifferingTypes(const QVector<kmo_sheet_rule_t>& normal,
                                      const QVector<kmo_sheet_rule_t>& dimmed);

// Both sheets as one: the rules whose type is in `scoped` once for each
// state, scoped by the property, and every other rule once, unscoped.
// Nothing when the unscoped rules of the two sheets are not the same. The
// caller scopes every type of the sheets that a widget styled by a scoped
// rule inherits, so that no widget is styled by rules of both kinds.
std::optional<QString> kmo_dimmableSheet(const QVector<kmo_sheet_rule_t>& normal,
                                         const QVector<kmo_sheet_rule_t>& dimmed,
                                         const QSet<QString>& scoped);
