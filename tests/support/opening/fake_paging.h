#pragma once
// Records the moves to list rows.
#include <QString>

#include "browse/opening/base/kmo_paging_port.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakePaging : public KMO_PagingPort, public FakeCalls {
 public:
  void goToFileByIndex(int row, int dir) override { note(QStringLiteral("goToFileByIndex %1 %2").arg(row).arg(dir)); }
};

}  // namespace kmo::test
