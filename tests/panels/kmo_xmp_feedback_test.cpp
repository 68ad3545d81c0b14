#include "panels/kmo_xmp_feedback.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(XmpFeedback, TellsWhatWasSet) {
  KMO_XMP_Feedback feedback(nullptr);
  const struct {
    int rating;
    const char* text;
  } cases[] = {{-1, "Rating set to: Reject"}, {0, "Rating cleared"}, {4, "Rating set to: 4"}};
  for (const auto& c : cases) {
    feedback.setRating(c.rating);
    EXPECT_EQ(feedback.textLabel->text(), c.text);
  }
  feedback.setLabel(0, "Select");
  EXPECT_EQ(feedback.textLabel->text(), "Label cleared");
  feedback.setLabel(2, "Second");
  EXPECT_EQ(feedback.textLabel->text(), "Label set to: Second");
}

}  // namespace
