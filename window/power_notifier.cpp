#include "window/power_notifier.h"

#include <QDBusConnection>

namespace {

const char* const loginService = "org.freedesktop.login1";
const char* const loginPath = "/org/freedesktop/login1";
const char* const loginInterface = "org.freedesktop.login1.Manager";

}  // namespace

PowerNotifier* PowerNotifier::getInstance() {
  static PowerNotifier instance(nullptr);
  return &instance;
}

PowerNotifier::PowerNotifier(QObject* parent) : QObject(parent) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return;
  listening_ = bus.connect(QString::fromLatin1(loginService), QString::fromLatin1(loginPath),
                           QString::fromLatin1(loginInterface), QStringLiteral("PrepareForSleep"), this,
                           SLOT(prepareForSleep(bool)));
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
