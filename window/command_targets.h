#pragma once
// The objects that answer the commands of each controller id: the window
// itself for its own id, the registered feature controllers for the others.
#include <array>

#include "mainwindow/base/kmo_controller_id.h"

class QObject;

class KMO_CommandTargets {
 public:
  explicit KMO_CommandTargets(QObject& window);

  // Null while the controller is not made, and for ids past the last.
  QObject* target(kmo_controller_t id) const;
  // Registers `controller` for `id`; the window's own id and ids past the
  // last keep their answer.
  void add(kmo_controller_t id, QObject* controller);
  const std::array<QObject*, kControllerCount>& controllers() const { return controllers_; }

 private:
  QObject& window_;
  std::array<QObject*, kControllerCount> controllers_{};
};
