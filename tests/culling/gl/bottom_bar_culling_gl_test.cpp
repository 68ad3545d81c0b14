// The bottom bar's rating and label buttons clicked on a shown file: each
// writes its value into the file's sidecar and shows it on the bar and in
// the XMP panel.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_gi_xmp_window.h"
#include "tests/support/opening/bars_folder_window.h"
#include "tests/support/wait_events.h"
#include "vocab/kmo_settings.h"
#include "widgets/kmo_gui.h"
#include "xmp/kmo_xmpw_config.h"

namespace gl_bottom_bar_culling_gl_test {

namespace {

using kmo::test::waitFor;

TEST(BottomBarCullingGL, EachRatingAndLabelButtonWritesItsValueAndShowsIt) {
  KMO_Settings().clear();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  KMO_MainWindow window;
  ASSERT_TRUE(kmo::test::openBarsFolder(window, folder.path(), 1));
  const QString image = kmo::test::barsFile(folder.path(), 1);
  // Reads the sidecar afresh on each call. A sidecar that cannot be opened yields an empty string,
  // so polling before the first write finds no match instead of failing.
  const auto sidecar = [&] {
    QFile file(QString(image).replace(QStringLiteral(".dng"), QStringLiteral(".xmp")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  };
  // The property may be serialised as an attribute or as an element, so both spellings count. An
  // empty value matches xmp:Label="" or a closed empty element.
  const auto holds = [&](const QString& property, const QString& value) {
    const QString text = sidecar();
    return text.contains(QStringLiteral("%1=\"%2\"").arg(property, value)) ||
           text.contains(QStringLiteral("%1>%2<").arg(property, value));
  };
  const kmo_bottom_bar_t& bar = window.gui().bottomBar;
  KMO_GI_XMPWindow* panel = window.gui().xmpWindow;
  ASSERT_NE(panel, nullptr);

  // Button 0 rejects, button 1 clears the rating, then one to five stars.
  for (const int button : {4, 6, 0, 2, 1}) {
    // The buttons run one ahead of the rating: button 0 gives -1 and button 6 gives 5. No two
    // neighbouring clicks share a rating, so a stale value cannot pass for the new one.
    const int rating = button - 1;
    SCOPED_TRACE(testing::Message() << "rating button " << button);
    ASSERT_TRUE(bar.ratingButtons[button] && bar.ratingButtons[button]->isEnabled());
    bar.ratingButtons[button]->click();
    EXPECT_TRUE(waitFor([&] { return holds(QStringLiteral("xmp:Rating"), QString::number(rating)); }, 30000))
        << qPrintable(sidecar());
    EXPECT_EQ(panel->getRating(), rating);
    EXPECT_EQ(bar.ratingButtons[0]->isChecked(), rating == -1);
    // Stars fill up to the rating: rating 3 checks buttons 2, 3 and 4 and leaves 5 and 6
    // unchecked.
    for (int star = 1; star <= 5; ++star) EXPECT_EQ(bar.ratingButtons[star + 1]->isChecked(), rating >= star) << star;
  }

  // Button 0 clears the label, the others set labels one to five.
  for (const int label : {2, 5, 0}) {
    SCOPED_TRACE(testing::Message() << "label button " << label);
    ASSERT_TRUE(bar.labelButtons[label] && bar.labelButtons[label]->isEnabled());
    bar.labelButtons[label]->click();
    if (label > 0) {
      // The expected text comes from the window's own configuration, so the test does not depend
      // on the wording of the labels.
      EXPECT_TRUE(waitFor(
          [&] { return holds(QStringLiteral("xmp:Label"), window.root().xmpConfig.valueToLabel(label)); },
          30000))
          << qPrintable(sidecar());
    } else {
      // Clearing may remove the property or leave it empty; either form passes.
      EXPECT_TRUE(waitFor([&] { return !sidecar().contains(QStringLiteral("xmp:Label")) ||
                                       holds(QStringLiteral("xmp:Label"), QString()); },
                          30000))
          << qPrintable(sidecar());
    }
    EXPECT_EQ(panel->getLabel(), label);
    // Unlike the stars, labels exclude one another: label 2 checks button 2 alone, and label 0
    // leaves all five unchecked.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(bar.labelButtons[k]->isChecked(), label == k) << k;
  }
  window.close();
}

}  // namespace
}  // namespace gl_bottom_bar_culling_gl_test
