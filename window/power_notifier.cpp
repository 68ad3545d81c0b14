/*
 * Turns the login manager's single PrepareForSleep signal into separate sleep and wake signals.
 * The constructor connects to the system bus, and each signal received is passed through the slot
 * to one of the two emitters.
 */
#include "window/power_notifier.h"

#include <QDBusConnection>

namespace {

const char* const loginService = "org.freedesktop.login1";
const char* const loginPath = "/org/freedesktop/login1";
const char* const loginInterface = "org.freedesktop.login1.Manager";

}  // namespace

PowerNotifier* PowerNotifier::getInstance() {
  // Made on the first call, whose thread the object then belongs to.
  static PowerNotifier instance(nullptr);
  return &instance;
}

KMO_LoginManager::KMO_LoginManager(const QDBusConnection& bus, QObject* parent)
    : QDBusAbstractInterface(QString::fromLatin1(loginService), QString::fromLatin1(loginPath), loginInterface,
                             bus, parent) {}

PowerNotifier::PowerNotifier(QObject* parent) : QObject(parent) {
  QDBusConnection bus = QDBusConnection::systemBus();
  // Leaves `listening_` false, so isListening() tells callers that no events will come.
  if (!bus.isConnected()) return;
  auto* manager = new KMO_LoginManager(bus, this);
  // The connection is tried only on a valid interface, and `listening_` is true only if both
  // succeed.
  listening_ = manager->isValid() &&
               bool(connect(manager, &KMO_LoginManager::PrepareForSleep, this, &PowerNotifier::prepareForSleep));
}

PowerNotifier::~PowerNotifier() = default;

void PowerNotifier::OnSystemSleep() { emit SystemSleep(); }

void PowerNotifier::OnSystemWake() { emit SystemWake(); }

void PowerNotifier::prepareForSleep(bool start) {
  if (start)
    OnSystemSleep();
  else
    OnSystemWake();
}
