#pragma once
// Counts the style changes (a polish of the widget against its sheets) that
// each widget under a root receives from the moment it is made.
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class StyleChanges : public QObject {
 public:
  explicit StyleChanges(QWidget* root) {
    for (QWidget* widget : root->findChildren<QWidget*>()) widget->installEventFilter(this);
  }
  int of(const QObject* widget) const { return counts.value(widget); }
  // Every widget's changes but those of `except`.
  int total(const QObject* except = nullptr) const {
    int n = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      if (it.key() != except) n += it.value();
    return n;
  }
  QString names() const {
    QStringList list;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      list << QString::fromLatin1(it.key()->metaObject()->className()) + QLatin1Char(' ') + it.key()->objectName();
    return list.join(QStringLiteral(", "));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::StyleChange) ++counts[watched];
    return false;
  }

 private:
  QHash<const QObject*, int> counts;
};
