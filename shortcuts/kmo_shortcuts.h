#pragma once
// The shortcut registry: the actions with the keys, mouse buttons and wheel
// gestures that trigger them. The main window holds one by value.
class KMO_Shortcuts {
 public:
  KMO_Shortcuts();
};
