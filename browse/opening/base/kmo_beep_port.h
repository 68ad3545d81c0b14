#pragma once
// The short warning sound of a refused operation.
class KMO_BeepPort {
 public:
  virtual ~KMO_BeepPort() = default;
  virtual void beep() = 0;
};
