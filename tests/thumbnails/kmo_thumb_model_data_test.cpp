#include <QPixmap>
#include <QPoint>

#include "tests/support/thumbnails/thumb_model_fixture.h"

namespace kmo::test {
namespace {

using ThumbModelData = ThumbModelTest;

TEST_F(ThumbModelData, AnswersOnlyItsOwnRoles) {
  setList({"/t/a.cr2"}, true);
  ASSERT_EQ(model->rowCount(), 1);
  EXPECT_FALSE(model->data(row(0), Qt::DisplayRole).isValid());
  EXPECT_FALSE(model->data(row(0), TMR_PATH - 1).isValid());
  EXPECT_FALSE(model->data(row(0), TMR_THUMB_TOOBIG + 1).isValid());
  EXPECT_EQ(model->data(row(0), TMR_PATH).toString(), "/t/a.cr2");
}

}  // namespace
}  // namespace kmo::test
