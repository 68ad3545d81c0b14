// The command targets by controller id.
#include "window/command_targets.h"

KMO_CommandTargets::KMO_CommandTargets(QObject& window) : window_(window) {}

QObject* KMO_CommandTargets::target(kmo_controller_t id) const {
  if (id == kmo_controller_t::Window) return &window_;
  const auto index = std::size_t(id);
  return index < controllers_.size() ? controllers_[index] : nullptr;
}

// Adding again for the same id replaces the earlier pointer, and null clears it. Nothing in this
// class deletes a controller, so whoever does must clear its entry.
void KMO_CommandTargets::add(kmo_controller_t id, QObject* controller) {
  const auto index = std::size_t(id);
  if (id != kmo_controller_t::Window && index < controllers_.size()) controllers_[index] = controller;
}
