/*
 * Puts the collection's progress calls onto a QProgressDialog that stays open until this object is
 * destroyed.
 */
#include "browse/filelist/collection_progress_dialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QProgressDialog>

KMO_CollectionProgressDialog::KMO_CollectionProgressDialog(QWidget* parent, int maximum)
    : dialog_(std::make_unique<QProgressDialog>(QStringLiteral("Fetching Folders"), QStringLiteral("Cancel"), 0,
                                                maximum, parent)) {
  dialog_->setWindowFlags(dialog_->windowFlags() & ~Qt::WindowContextHelpButtonHint);
  dialog_->setMinimumWidth(45 * QFontMetrics(dialog_->font()).horizontalAdvance(QLatin1Char('w')));
  // By default QProgressDialog resets and hides itself when the value reaches the maximum. Both
  // are turned off so that the dialog survives a full bar and can go on with a new range.
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  dialog_->setMinimumDuration(0);
  dialog_->show();
}

// Defined here because the header only forward-declares QProgressDialog, and unique_ptr needs the
// complete type to delete it.
KMO_CollectionProgressDialog::~KMO_CollectionProgressDialog() = default;

void KMO_CollectionProgressDialog::setRange(int maximum) { dialog_->setRange(0, maximum); }

void KMO_CollectionProgressDialog::setValue(int value) { dialog_->setValue(value); }

void KMO_CollectionProgressDialog::setLabel(const QString& text) { dialog_->setLabelText(text); }

void KMO_CollectionProgressDialog::processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 1); }

bool KMO_CollectionProgressDialog::wasCanceled() { return dialog_->wasCanceled(); }
