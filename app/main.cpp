#include <QApplication>
#include <QTimer>

#include "app/kmo_mainwindow.h"
#include "app/kmo_settings.h"

int main(int argc, char* argv[]) {
  QCoreApplication::setOrganizationName(QString::fromLatin1(KMO_Settings::organizationName));
  QCoreApplication::setApplicationName(QString::fromLatin1(KMO_Settings::applicationName));
  KMO_MainWindow::initCPU();

  QApplication app(argc, argv);
  KMO_MainWindow window;
  window.show();
  QTimer::singleShot(0, &window, &KMO_MainWindow::checkCPU);
  return app.exec();
}
