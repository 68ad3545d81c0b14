#include "panels/kmo_xmp_feedback.h"

#include <QLabel>
#include <gtest/gtest.h>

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

}  // namespace
