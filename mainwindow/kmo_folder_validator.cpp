/*
 * Accepts text without a slash, even empty text; fixup removes the slashes that validate refuses.
 */
#include "mainwindow/kmo_folder_validator.h"

QValidator::State KMO_FolderValidator::validate(QString& input, int& pos) const {
  const int slash = input.indexOf(QLatin1Char('/'));
  if (slash < 0) return Acceptable;
  pos = slash;
  return Invalid;
}

void KMO_FolderValidator::fixup(QString& input) const { input.remove(QLatin1Char('/')); }
