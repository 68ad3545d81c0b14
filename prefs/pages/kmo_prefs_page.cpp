/*
 * Parents each page to the dialog as a QObject and looks its texts up in the dialog's translation
 * context.
 */
#include "prefs/pages/kmo_prefs_page.h"

#include <QCoreApplication>

#include "prefs/kmo_prefs_dialog.h"

KMO_PrefsPage::KMO_PrefsPage(KMO_Prefs_Dialog& dialog_) : QObject(&dialog_), dialog(dialog_) {}

KMO_PrefsPage::~KMO_PrefsPage() = default;

QString KMO_PrefsPage::tr(const char* text, const char* disambiguation, int n) {
  return QCoreApplication::translate("KMO_Prefs_Dialog", text, disambiguation, n);
}
