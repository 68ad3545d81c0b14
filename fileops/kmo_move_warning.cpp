/*
 * Makes a warning box whose text label is at least 45 capital W wide in its own font; a label not
 * found under Qt's internal name keeps its normal width.
 */
#include "fileops/kmo_move_warning.h"

#include <QLabel>

KMO_MoveWarning::KMO_MoveWarning(const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                                 QWidget* parent)
    : QMessageBox(QMessageBox::Warning, title, text, buttons, parent) {
  if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    label->setMinimumWidth(45 * label->fontMetrics().horizontalAdvance(QLatin1Char('W')));
}

KMO_MoveWarning::~KMO_MoveWarning() = default;
