#pragma once
// KMO_KeyCapture: the small modal prompt that records one trigger for an
// action of the shortcut editor: a key combination, a mouse button or a
// wheel direction, each with its keyboard modifiers. While it waits it
// filters the input of the whole application; it shows what it took for a
// second and closes by itself. Three Shift presses in a row cancel it.
//
// The application-wide filter is removed on every way out: a capture, a
// cancel, the prompt closed or hidden, its parent window closed or hidden,
// and the prompt's destruction. Input can never stay swallowed.
#include <QDialog>
#include <QString>

#include "shortcuts/base/kmo_user_event.h"

class QGridLayout;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QWheelEvent;

class KMO_KeyCapture : public QDialog {
  Q_OBJECT
 public:
  // `currentText` is the readable text of the trigger being replaced, empty
  // when one is added; bit 0 of `flags` marks an action that takes mouse
  // buttons only (it changes the message, not what is recorded).
  KMO_KeyCapture(const QString& description, const QString& currentText, unsigned flags, bool removeExtraShift,
                 QWidget* parent);
  ~KMO_KeyCapture() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

  void processKeyPress(QKeyEvent* event);
  void processMousePress(QMouseEvent* event);
  void processWheel(QWheelEvent* event);

  int shiftPressCount = 0;
  bool captured = false;
  bool removeExtraShift = false;
  QLabel* messageLabel = nullptr;
  QGridLayout* layout = nullptr;
  KMO_UserEvent capturedEvent;
  // How long the result stays on show before the prompt closes.
  int closeDelayMs = 1000;

 signals:
  void doCancel();
  void doComplete();

 public slots:
  // Filters the application's input and runs the modal loop: 1 after a
  // capture, 0 after a cancel or any other way out.
  int exec() override;
  void finalCancel();
  void finalComplete();
  void cancel();
  void complete();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void stopFiltering();
  // Whether `watched` is one of the windows the prompt sits on.
  bool isParentWindow(QObject* watched) const;
};
