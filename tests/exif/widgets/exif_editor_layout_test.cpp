// The EXIF editor as it opens, in the default order and in a stored order
// with other groups checked, against the files kept in golden/layouts/.
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the files again.
#include <gtest/gtest.h>

#include "exif/exif_standard_items.h"
#include "exif/exif_window_settings.h"
#include "exif/widgets/kmo_exif_editor.h"
#include "tests/support/layout_snapshot.h"

namespace exif_editor_layout_test {

namespace {

TEST(ExifEditorLayout, DefaultAndStoredOrders) {
  ExifWindowSettings settings;
  QStringList reversed = defaultUserExifGroupOrder();
  std::reverse(reversed.begin(), reversed.end());
  const struct {
    const char* name;
    QStringList order;
    QStringList checked;
  } cases[] = {
      {"exif-editor-default", defaultUserExifGroupOrder(), {QStringLiteral("ISO")}},
      {"exif-editor-reversed", reversed, defaultUserExifGroupOrder().mid(0, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KMO_EXIF_Editor dialog(settings.groups, c.order, c.checked, nullptr);
    kmo::test::expectLayoutMatchesGolden(&dialog, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), QLatin1String(c.name));
  }
}

}  // namespace

}  // namespace exif_editor_layout_test
