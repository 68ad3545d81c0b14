#pragma once
// Moving to a row of the displayed list and opening the file there, as a
// page step does; the opening road's paging answers it.
class KMO_PagingPort {
 public:
  virtual ~KMO_PagingPort() = default;
  virtual void goToFileByIndex(int row, int dir) = 0;
};
