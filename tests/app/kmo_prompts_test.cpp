// The window's prompts show a described box as the opening road's own
// prompt does, and answer OK only for OK.
#include "mainwindow/kmo_prompts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "browse/opening/base/kmo_file_hand_over.h"

namespace {

TEST(Prompts, TheBoxHasItsDescribedLabelWidthAndAnswersOkOnlyForOk) {
  const KMO_MessageBox box = KMO_FileHandOver::filteredOutBox("/photos/IMG_1.CR2");
  ASSERT_GT(box.labelMinWidthW, 0);
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    KMO_Prompts prompts(nullptr);
    int labelWidth = -1, wanted = 0;
    // Looks at the box once it runs, then closes it as the user would.
    QTimer::singleShot(0, [&] {
      auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(mb, nullptr);
      if (auto* label = mb->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        labelWidth = label->minimumWidth();
        wanted = box.labelMinWidthW * QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('W'));
      }
      if (ok)
        mb->button(QMessageBox::Ok)->click();
      else
        mb->reject();
    });
    EXPECT_EQ(prompts.exec(box), ok);
    EXPECT_EQ(labelWidth, wanted);
  }
}

}  // namespace
