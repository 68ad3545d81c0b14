#pragma once
// Counts the events of one type an object receives (update requests of a
// top-level widget, paint events of a viewport), without handling them.
#include <QEvent>
#include <QObject>

namespace kmo::test {

class EventCounter : public QObject {
 public:
  EventCounter(QObject* watched, QEvent::Type type) : type_(type) { watched->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) ++count;
    return false;
  }
  int count = 0;

 private:
  QEvent::Type type_;
};

}  // namespace kmo::test
