#pragma once
// The splash window, which becomes the About window once start-up is done:
// the logo for the palette's lightness, the site link, the maker's notice,
// the version line and, in the About role, a Dismiss button.
#include <QDialog>
#include <QIcon>

class QGridLayout;
class QKeyEvent;
class QLabel;
class QPalette;
class QPushButton;

class KMO_splash : public QDialog {
  Q_OBJECT
 public:
  // `backend` 2 is shown as "OpenGL"; with `startupLog` the construction
  // logs its "STARTUP:" lines; the Dismiss button is shown only with
  // `withDismiss`. The link label's clicks emit licenseRequested().
  KMO_splash(int fontSize, int backend, bool startupLog, bool withDismiss, const QPalette& palette,
             QWidget* parent);

  // Chooses the logo and border for the palette's window colour.
  void setpix(const QPalette& palette);
  int run();

  // The name shown for a graphics back-end code.
  static QString backendName(int backend);

  int fontSize;
  QGridLayout* layout = nullptr;
  QIcon lightLogo;
  QIcon darkLogo;
  QPushButton* dismissButton = nullptr;
  QLabel* logoLabel = nullptr;
  QLabel* infoLabel = nullptr;
  QLabel* linkLabel = nullptr;

 signals:
  // The licensing link was clicked.
  void licenseRequested();

 public slots:
  void OKpressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
