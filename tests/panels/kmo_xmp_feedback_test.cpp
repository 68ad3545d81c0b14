#include "panels/kmo_xmp_feedback.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QRegion>
#include <QResizeEvent>
#include <gtest/gtest.h>

#include "panels/rounded_window_mask.h"

namespace {

TEST(XmpFeedback, TellsWhatWasSet) {
  KMO_XMP_Feedback feedback(nullptr);
  const struct {
    int rating;
    const char* text;
  } cases[] = {{-1, "Rating set to: Reject"}, {0, "Rating cleared"}, {4, "Rating set to: 4"},
               {1, "Rating set to: 1"},       {5, "Rating set to: 5"}, {-2, "Rating set to: Reject"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rating);
    feedback.setRating(c.rating);
    EXPECT_EQ(feedback.textLabel->text(), c.text);
  }
  const struct {
    int label;
    const char* name;
    const char* text;
  } labels[] = {{0, "Select", "Label cleared"},
                {2, "Second", "Label set to: Second"},
                {1, "Select", "Label set to: Select"},
                {-1, "Select", "Label cleared"},
                {5, "To Do", "Label set to: To Do"}};
  for (const auto& l : labels) {
    SCOPED_TRACE(l.label);
    feedback.setLabel(l.label, l.name);
    EXPECT_EQ(feedback.textLabel->text(), l.text);
  }
}

// The mask a widget of `size` gets from the rounded cut at `radius`.
QRegion roundedMask(const QSize& size, int radius) {
  QWidget reference;
  reference.resize(size);
  apply_rounded_window_mask(&reference, radius);
  return reference.mask();
}

// Before any style the box is cut at 16 pixels; a style gives the box and
// its text the feedback sheet, and the next resize cuts at the new radius.
TEST(XmpFeedback, IsCutAtItsRadiusAndWearsItsStyle) {
  KMO_XMP_Feedback feedback(nullptr);
  const QSize size(180, 70);
  const auto resize = [&feedback, &size] {
    feedback.resize(size);
    QResizeEvent resized(size, QSize());
    QApplication::sendEvent(&feedback, &resized);
  };
  ASSERT_NE(roundedMask(size, 16), roundedMask(size, 17));
  ASSERT_NE(roundedMask(size, 16), roundedMask(size, 15));
  resize();
  EXPECT_EQ(feedback.mask(), roundedMask(size, 16));

  const QString sheet = QStringLiteral("QWidget {background-color: #203040; color: #e0e0e0;}");
  feedback.applyStyles({{QStringLiteral("XMPFeedbackStyle"), sheet}}, 9);
  EXPECT_EQ(feedback.styleSheet(), sheet);
  EXPECT_EQ(feedback.textLabel->styleSheet(), sheet);
  resize();
  EXPECT_EQ(feedback.mask(), roundedMask(size, 9));
}

}  // namespace
