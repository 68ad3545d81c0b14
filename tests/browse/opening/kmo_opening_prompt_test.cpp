#include "browse/opening/kmo_opening_prompt.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_dispatch.h"

namespace {

TEST(OpeningPrompt, QuestionBoxOffersARelabelledOkAndDefaultsToCancel) {
  const KMO_MessageBox box = KMO_OpeningDispatch::filteredOutBox("/photos/IMG_1.CR2");
  std::unique_ptr<QMessageBox> mb(buildPromptBox(box, nullptr, "QLabel { color: red; }"));

  EXPECT_EQ(mb->icon(), QMessageBox::Warning);
  EXPECT_EQ(mb->windowTitle(), box.title);
  EXPECT_EQ(mb->textFormat(), Qt::RichText);
  EXPECT_EQ(mb->button(QMessageBox::Ok)->text(), "Open file");
  EXPECT_EQ(mb->defaultButton(), mb->button(QMessageBox::Cancel));
  EXPECT_EQ(mb->escapeButton(), mb->button(QMessageBox::Cancel));
  auto* label = mb->findChild<QLabel*>("qt_msgbox_label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->minimumWidth(), 45 * QFontMetrics(label->font()).horizontalAdvance('W'));
  EXPECT_EQ(mb->styleSheet(), "QLabel { color: red; }");
}

TEST(OpeningPrompt, MessageBoxHasOnlyOkAndItsOwnLook) {
  std::unique_ptr<QMessageBox> mb(
      buildPromptBox(KMO_OpenByPath::unknownExtensionBox("/x/IMG.FOO"), nullptr, QString()));
  EXPECT_EQ(mb->buttons().size(), 1);
  EXPECT_EQ(mb->standardButton(mb->buttons().at(0)), QMessageBox::Ok);
  EXPECT_TRUE(mb->styleSheet().isEmpty());
}

}  // namespace
