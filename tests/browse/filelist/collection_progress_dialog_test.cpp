// The progress dialog of a folder collection: it shows at once, over the
// window, at least 45 "w" wide, without a help button, and follows the collection's range, value
// and text until the user cancels it.
#include "browse/filelist/collection_progress_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

namespace {

QProgressDialog* shownProgressDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QProgressDialog*>(w)) return dialog;
  return nullptr;
}

TEST(CollectionProgressDialog, ShowsAtOnceAndFollowsTheCollectionUntilCancelled) {
  KMO_CollectionProgressDialog progress(nullptr, 10);
  QProgressDialog* dialog = shownProgressDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->labelText(), QStringLiteral("Fetching Folders"));
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
  EXPECT_EQ(dialog->maximum(), 10);
  EXPECT_EQ(dialog->minimum(), 0);
  EXPECT_EQ(dialog->minimumWidth(), 45 * QFontMetrics(dialog->font()).horizontalAdvance(QLatin1Char('w')));
  EXPECT_EQ(dialog->minimumDuration(), 0);
  EXPECT_FALSE(dialog->autoReset());
  EXPECT_FALSE(dialog->autoClose());

  progress.setRange(40);
  progress.setValue(25);
  progress.setLabel(QStringLiteral("day 1"));
  EXPECT_EQ(dialog->maximum(), 40);
  EXPECT_EQ(dialog->value(), 25);
  EXPECT_EQ(dialog->labelText(), QStringLiteral("day 1"));
  // Neither the end of the range nor a reset takes it down by itself.
  progress.setValue(40);
  EXPECT_TRUE(dialog->isVisible());

  EXPECT_FALSE(progress.wasCanceled());
  QPushButton* cancel = dialog->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  EXPECT_TRUE(progress.wasCanceled());
}

}  // namespace
