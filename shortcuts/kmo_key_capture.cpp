/*
 * Records one trigger by watching the input of the whole application while a modal loop runs. exec
 * installs the dialog as a filter on the application object, and eventFilter hands key, button and
 * wheel presses to the process functions. These store the result and emit doComplete or doCancel,
 * whose slots remove the filter, show a message and start a timer. The timer ends the loop through
 * done with 1 or 0. The filter must come off on each of these routes, so stopFiltering is called
 * from several places.
 */
#include "shortcuts/kmo_key_capture.h"

#include <QApplication>
#include <QDebug>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include "shortcuts/base/key_capture_rules.h"

namespace {

QString captureMessage(const QString& description, const QString& currentText, unsigned flags) {
  // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the description
  // or the trigger text is not replaced in its turn.
  QString message = currentText.isEmpty()
                        ? QStringLiteral("<p>Adding new shortcut for <b>%1</b>").arg(description)
                        : QStringLiteral("Replacing existing shortcut <b>%2</b> for <b>%1</b><p>").arg(description,
                                                                                                     currentText);
  if (flags & 1u)
    message += QStringLiteral(
        "<p>To record shortcut: <ul><li>Press mouse button (+optional keyboard modifiers: Ctrl, Shift or "
        "Alt)</ul><p>Keyboard and Mouse Wheel shortcuts are not supported for this action");
  else
    message += QStringLiteral(
        "<p>To record shortcut: <ul><li>Press key combination (key + Ctrl/Shift/Alt)<li>Or press mouse button "
        "(+optional keyboard modifiers: Ctrl, Shift or Alt)<li>Or use Mouse Wheel (+optional Shift modifier) "
        "within this prompt area</ul>");
  return message + QStringLiteral("<p><b>To cancel Key Capture press 'Shift' key three times</b>");
}

// White with a dark border on a light palette, dark grey otherwise.
QString captureStyle(const QPalette& palette) {
  // The window colour counts as light when its lightness is above that of Qt::gray; an equal value
  // takes the dark colours.
  const bool light = palette.color(QPalette::Active, QPalette::Window).lightness() > QColor(Qt::gray).lightness();
  return QStringLiteral(
             "QDialog {font-size: 12pt; border: 5px solid %2; border-radius: 5px; margin: 2px; background: %1;}")
      .arg(light ? QStringLiteral("#ffffff") : QStringLiteral("#404040"),
           light ? QStringLiteral("#303030") : QStringLiteral("#808080"));
}

}  // namespace

KMO_KeyCapture::KMO_KeyCapture(const QString& description, const QString& currentText, unsigned flags,
                               bool removeExtraShift, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      removeExtraShift(removeExtraShift) {
  setWindowTitle(QStringLiteral("Key Capture"));
  setStyleSheet(captureStyle(palette()));
  messageLabel = new QLabel(captureMessage(description, currentText, flags), this);
  layout = new QGridLayout(this);
  layout->addWidget(messageLabel, 0, 0, 1, 3);
  setFocusPolicy(Qt::StrongFocus);
  // Direct connections run cancel and complete inside the emit, so the filter is already removed
  // when the process function returns and the next event cannot be recorded as well.
  connect(this, &KMO_KeyCapture::doCancel, this, &KMO_KeyCapture::cancel, Qt::DirectConnection);
  connect(this, &KMO_KeyCapture::doComplete, this, &KMO_KeyCapture::complete, Qt::DirectConnection);
}

KMO_KeyCapture::~KMO_KeyCapture() { stopFiltering(); }

// Removing a filter that is not installed does nothing, so repeated calls are harmless. The
// instance is checked because a dialog may be destroyed after the application object.
void KMO_KeyCapture::stopFiltering() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KMO_KeyCapture::isParentWindow(QObject* watched) const {
  // Only ancestors that are windows count; hiding an ordinary parent widget, such as a page inside
  // a window, does not end the capture.
  for (QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (watched == up && up->isWindow()) return true;
  return false;
}

int KMO_KeyCapture::exec() {
  QCoreApplication::instance()->installEventFilter(this);
  // The modal loop can delete the prompt. Touching members afterwards would then be invalid, and
  // the destructor has already removed the filter.
  QPointer<KMO_KeyCapture> alive(this);
  const int result = QDialog::exec();
  if (alive) stopFiltering();
  return result;
}

bool KMO_KeyCapture::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // This is tested before the input types and returns false, so the parent window still receives
  // its own close or hide event.
  if ((type == QEvent::Close || type == QEvent::Hide) && isParentWindow(watched)) {
    // The window the prompt belongs to goes away: nothing is recorded.
    stopFiltering();
    if (!captured) done(0);
    return false;
  }
  if (captured) return false;
  // Returning true keeps the event from its target: a click on a button anywhere in the
  // application is recorded and does not press it. Releases and other types pass through.
  switch (type) {
    case QEvent::MouseButtonPress: processMousePress(static_cast<QMouseEvent*>(event)); return true;
    case QEvent::Wheel: processWheel(static_cast<QWheelEvent*>(event)); return true;
    case QEvent::KeyPress: processKeyPress(static_cast<QKeyEvent*>(event)); return true;
    default: return false;
  }
}

void KMO_KeyCapture::processKeyPress(QKeyEvent* event) {
  KMO_UserEvent taken;
  // shiftPressCount is a member so that the count lasts from one key press to the next. Wait
  // leaves the filter in place for another press; each other outcome ends the recording.
  switch (captureKeyPress(shiftPressCount, event->key(), quint32(event->modifiers()), removeExtraShift, taken)) {
    case key_capture_outcome_t::Wait: return;
    case key_capture_outcome_t::Unknown:
      qWarning() << "Unknown key from a macro probably";
      emit doCancel();
      return;
    case key_capture_outcome_t::Cancel: emit doCancel(); return;
    case key_capture_outcome_t::Captured:
      // The event must be stored before the signal, because complete runs during the emit and
      // reads capturedEvent for its message.
      capturedEvent = taken;
      captured = true;
      emit doComplete();
      return;
  }
}

void KMO_KeyCapture::processMousePress(QMouseEvent* event) {
  capturedEvent = KMO_UserEvent::fromQMouseEvent(event);
  captured = true;
  emit doComplete();
}

void KMO_KeyCapture::processWheel(QWheelEvent* event) {
  capturedEvent = KMO_UserEvent::fromQWheelEvent(event);
  captured = true;
  emit doComplete();
}

void KMO_KeyCapture::cancel() {
  stopFiltering();
  messageLabel->setText(QStringLiteral("Capture canceled"));
  // With `this` as the context, the timer call is dropped if the prompt is destroyed during the
  // delay.
  QTimer::singleShot(closeDelayMs, this, &KMO_KeyCapture::finalCancel);
}

void KMO_KeyCapture::complete() {
  // Filtering stops before the delay starts, so the application takes input normally while the
  // message is on show.
  stopFiltering();
  messageLabel->setText(QStringLiteral("Capture done: %1").arg(capturedEvent.toString(QKeySequence::NativeText)));
  QTimer::singleShot(closeDelayMs, this, &KMO_KeyCapture::finalComplete);
}

void KMO_KeyCapture::finalCancel() { done(0); }

void KMO_KeyCapture::finalComplete() { done(1); }

// QDialog::done hides the dialog, so this also runs on the normal ways out, where the filter is
// already gone.
void KMO_KeyCapture::hideEvent(QHideEvent* event) {
  stopFiltering();
  QDialog::hideEvent(event);
}
