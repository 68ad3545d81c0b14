#pragma once
// One modal message box of the opening road, as data: what it shows and
// which buttons it offers. The main window's prompt shows it with the
// main window as parent and the dialog style sheet when the settings ask
// for it.
#include <QString>

struct KMO_MessageBox {
  enum Icon { Information, Warning, Critical };

  Icon icon = Information;
  QString title;
  QString text;  // rich text
  // OK alone, or OK and Cancel with Cancel as default and escape button.
  bool withCancel = false;
  // A label for the OK button in place of its own; empty keeps it.
  QString okText;
  // Minimum width of the text label in widths of "W"; 0 leaves it.
  int labelMinWidthW = 0;
};
