#pragma once
// Modal message boxes of the opening road: an icon, a title, a rich text
// and an Ok button, parented to the main window.
#include <QString>

enum class KMO_BoxIcon { Information, Warning, Critical };

class KMO_MessageBoxPort {
 public:
  virtual ~KMO_MessageBoxPort() = default;
  // Returns when the user closed the box.
  virtual void showMessage(KMO_BoxIcon icon, const QString& title, const QString& text) = 0;
};
