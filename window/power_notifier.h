#pragma once
// The one process-wide source of the system's sleep and wake events. On
// Linux they come from the login manager's PrepareForSleep signal on the
// system bus; without a system bus the notifier stays silent.
#include <QDBusAbstractInterface>
#include <QObject>
#include <QUrl>

#include "app/base/mac_patch_url.h"

// The login manager's interface on the system bus: QtDBus relays its
// PrepareForSleep signal to the signal of the same name here.
class KMO_LoginManager : public QDBusAbstractInterface {
  Q_OBJECT

 public:
  KMO_LoginManager(const QDBusConnection& bus, QObject* parent);

 signals:
  void PrepareForSleep(bool start);
};

class PowerNotifier : public QObject {
  Q_OBJECT

 public:
  static PowerNotifier* getInstance();

  explicit PowerNotifier(QObject* parent = nullptr);
  ~PowerNotifier() override;

  void OnSystemSleep();
  void OnSystemWake();

  // Whether the notifier listens to a running login manager.
  bool isListening() const { return listening_; }

 signals:
  void SystemSleep();
  void SystemWake();

 private slots:
  // The login manager's signal: true before sleeping, false after waking.
  void prepareForSleep(bool start);

 private:
  bool listening_ = false;
};
