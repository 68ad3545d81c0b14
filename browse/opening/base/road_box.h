#pragma once
// A plain message box of the opening road: one icon, a title, a rich text
// and the OK button.
#include "browse/opening/base/kmo_message_box.h"

inline KMO_MessageBox kmo_roadBox(KMO_MessageBox::Icon icon, const QString& title, const QString& text) {
  KMO_MessageBox box;
  box.icon = icon;
  box.title = title;
  box.text = text;
  return box;
}
