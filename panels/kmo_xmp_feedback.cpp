/*
 * Shows one line of text about a rating or label change in a non-modal frameless window that stays
 * on top. The setters only replace the text; showing and hiding are left to the caller.
 */
#include "panels/kmo_xmp_feedback.h"

#include <QGridLayout>
#include <QLabel>

#include "panels/rounded_window_mask.h"

KMO_XMP_Feedback::KMO_XMP_Feedback(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setModal(false);
  feedbackLayout = new QGridLayout(this);
  textLabel = new QLabel(this);
  feedbackLayout->addWidget(textLabel, 0, 0);
}

KMO_XMP_Feedback::~KMO_XMP_Feedback() = default;

void KMO_XMP_Feedback::applyStyles(const QHash<QString, QString>& style, int radius) {
  // A missing style key gives an empty sheet, which clears earlier styling. The new radius reaches
  // the mask only at the next resize.
  const QString sheet = style.value(QStringLiteral("XMPFeedbackStyle"));
  setStyleSheet(sheet);
  textLabel->setStyleSheet(sheet);
  cornerRadius = radius;
}

void KMO_XMP_Feedback::setRating(int rating) {
  // Zero means cleared; any negative number, not just -1, reads as Reject.
  if (rating == 0)
    textLabel->setText(tr("Rating cleared"));
  else if (rating < 0)
    textLabel->setText(tr("Rating set to: %1").arg(tr("Reject")));
  else
    textLabel->setText(tr("Rating set to: %1").arg(rating));
}

void KMO_XMP_Feedback::setLabel(int label, const QString& name) {
  // Zero and below count as no label, and then the name is ignored.
  if (label <= 0)
    textLabel->setText(tr("Label cleared"));
  else
    textLabel->setText(tr("Label set to: %1").arg(name));
}

// The window is drawn as a rounded box: everything outside the rounded
// rectangle is masked away.
void KMO_XMP_Feedback::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  apply_rounded_window_mask(this, cornerRadius);
}
