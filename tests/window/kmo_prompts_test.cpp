// The window's prompts show a described box as the opening road's own
// prompt does, answer OK only for OK, and take the dialogs' style sheet
// while the dialogs' font size is set.
#include "window/kmo_prompts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "browse/opening/base/kmo_opening_dispatch.h"
#include "prefs/base/kmo_interface_style.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

TEST(Prompts, TheBoxHasItsDescribedLabelWidthAndAnswersOkOnlyForOk) {
  const KMO_MessageBox box = KMO_OpeningDispatch::filteredOutBox("/photos/IMG_1.CR2");
  ASSERT_GT(box.labelMinWidthW, 0);
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    KMO_Prefs prefs;
    kmo_interface_style_t style;
    KMO_Prompts prompts(nullptr, prefs, style);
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

TEST(Prompts, TheBoxTakesTheDialogsStyleSheetOnlyWhileTheirFontSizeIsSet) {
  const KMO_MessageBox box = KMO_OpeningDispatch::filteredOutBox("/photos/IMG_1.CR2");
  KMO_Prefs prefs;
  kmo_interface_style_t style;
  style.dialogStyle = QStringLiteral("QWidget { font-size: 17pt; }");
  for (int fontSize : {0, 2}) {
    SCOPED_TRACE(fontSize);
    prefs.ints[pref_key::DialogsFont] = fontSize;
    KMO_Prompts prompts(nullptr, prefs, style);
    QString seen = QStringLiteral("unseen");
    QTimer::singleShot(0, [&] {
      auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(mb, nullptr);
      seen = mb->styleSheet();
      mb->reject();
    });
    prompts.exec(box);
    EXPECT_EQ(seen, fontSize > 0 ? style.dialogStyle : QString());
  }
}

}  // namespace
