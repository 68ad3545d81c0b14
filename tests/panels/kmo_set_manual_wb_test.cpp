#include "panels/kmo_set_manual_wb.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class SetManualWBTest : public ::testing::Test {
 protected:
  KMO_SetManualWB wb{{}, nullptr};
};

// "ManualWBEditMode" 0 edits by temperature and tint, any larger value by
// channel; the layout hands in the clamped preference.
TEST_F(SetManualWBTest, PageFollowsTheEditMode) {
  EXPECT_EQ(wb.pages->currentIndex(), 1);
  // A new editor has nothing to restore beyond the camera's balance, and
  // neither OK nor a change of the user's has happened.
  EXPECT_EQ(wb.wbMode, 0);
  EXPECT_FALSE(wb.accepted);
  EXPECT_FALSE(wb.changedByUser);
  const struct {
    int mode;
    int page;
  } cases[] = {{0, 0}, {1, 1}, {5, 1}, {-3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    wb.setEditMode(c.mode);
    EXPECT_EQ(wb.pages->currentIndex(), c.page);
  }
}

TEST_F(SetManualWBTest, ChannelRowsShowTheMultipliersInEV) {
  QSignalSpy changed(&wb, &KMO_SetManualWB::changed);
  wb.setChannelData("RGBG", 4, {0.1f, 10.0f, 2.0f, 1.0f}, 3);
  const struct {
    double ev;
    int slider;
  } rows[] = {{-3.0, -300}, {3.0, 300}, {1.0, 100}, {0.0, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(wb.channelLabels[i]->isHidden());
    EXPECT_DOUBLE_EQ(wb.channelSpins[i]->value(), rows[i].ev);
    EXPECT_EQ(wb.channelSliders[i]->value(), rows[i].slider);
  }
  EXPECT_EQ(wb.channelLabels[3]->text(), "G");
  EXPECT_EQ(wb.wbMode, 3);
  EXPECT_EQ(wb.multipliers, QVector<float>({0.1f, 10.0f, 2.0f, 1.0f}));

  wb.setChannelData("RGB", 3, {2.0f, 1.0f, 1.5f}, 0);
  EXPECT_TRUE(wb.channelLabels[3]->isHidden());
  EXPECT_TRUE(wb.channelSliders[3]->isHidden());
  EXPECT_TRUE(wb.channelSpins[3]->isHidden());

  wb.setChannelData("RGBG", 4, {2.0f, 1.0f}, 5);  // fewer multipliers than colours: unchanged
  EXPECT_EQ(wb.wbMode, 0);
  EXPECT_EQ(wb.multipliers.size(), 3);
  wb.setCCTandTint(5000, 10, {1.0f, 1.0f, 1.0f}, 2);
  EXPECT_EQ(changed.count(), 0) << "the setters report nothing";
  EXPECT_EQ(wb.temperatureSlider->value(), 70);
  EXPECT_EQ(wb.tintSpin->value(), 10);
}

// One row per colour: as many as the count says, no more than there are
// letters or multipliers, at most four; the others are hidden, also when a
// file with fewer colours follows one with more.
TEST_F(SetManualWBTest, TheRowsShownStopAtTheCountTheLettersOrFour) {
  const struct {
    const char* letters;
    int count;
    QVector<float> multipliers;
    QString shown;  // the letters of the shown rows
  } cases[] = {
      {"RGBG", 4, {1, 1, 1, 1}, "RGBG"}, {"RGB", 3, {1, 1, 1, 1}, "RGB"}, {"RGBG", 2, {1, 1, 1, 1}, "RG"},
      {"RG", 4, {1, 1, 1, 1}, "RG"},     {"CMYGX", 5, {1, 1, 1, 1, 1}, "CMYG"}, {nullptr, 3, {1, 1, 1}, ""},
      {"RGBG", 4, {1, 1, 1, 1}, "RGBG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letters ? c.letters : "none");
    SCOPED_TRACE(c.count);
    wb.setChannelData(c.letters, c.count, c.multipliers, 1);
    QString shown;
    for (int i = 0; i < 4; ++i) {
      const bool visible = !wb.channelLabels[i]->isHidden();
      EXPECT_EQ(wb.channelSliders[i]->isHidden(), !visible) << i;
      EXPECT_EQ(wb.channelSpins[i]->isHidden(), !visible) << i;
      if (visible) shown += wb.channelLabels[i]->text();
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(SetManualWBTest, UserChangesReportOnceAndMoveThePartner) {
  wb.setChannelData("RGBG", 4, {1.0f, 1.0f, 1.0f, 1.0f}, 0);
  wb.setCCTandTint(5000, 10, {1.0f, 1.0f, 1.0f}, 0);
  EXPECT_FALSE(wb.changedByUser) << "values the program shows are no change of the user's";
  QSignalSpy changed(&wb, &KMO_SetManualWB::changed);
  QSignalSpy partner(wb.channelSpins[0], QOverload<double>::of(&QDoubleSpinBox::valueChanged));
  wb.channelSliders[0]->setValue(150);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(partner.count(), 0);
  EXPECT_DOUBLE_EQ(wb.channelSpins[0]->value(), 1.5);
  EXPECT_NEAR(wb.multipliers[0], 2.828f, 0.001f);
  EXPECT_EQ(changed[0][2].toInt(), 1) << "the channel page";
  EXPECT_TRUE(wb.changedByUser);

  wb.setEditMode(0);
  wb.temperatureSlider->setValue(60);
  EXPECT_EQ(wb.temperatureValue(), 3600);
  wb.temperatureSlider->setValue(42);
  EXPECT_EQ(changed.count(), 3);
  EXPECT_EQ(wb.temperatureValue(), 2000);
  EXPECT_EQ(changed[2][0].toInt(), 2000);
  EXPECT_EQ(changed[2][2].toInt(), 0);

  wb.temperatureSpin->setValue(1750);  // typed below the slider's range
  EXPECT_EQ(changed.count(), 4);
  EXPECT_EQ(wb.temperatureSlider->value(), 42);
  EXPECT_EQ(wb.temperatureValue(), 1750);
}

TEST_F(SetManualWBTest, TemperatureStepFollowsTheTemperature) {
  const struct {
    int kelvin;
    double step;
  } cases[] = {{2490, 10}, {2500, 25}, {3999, 25}, {4000, 50}, {1750, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kelvin);
    wb.setCCTandTint(c.kelvin, 0, {}, 0);
    EXPECT_EQ(wb.temperatureSpin->singleStep(), c.step);
  }
  // Dragged on the slider, the temperature field takes the step of the
  // temperature the slider shows (the square of its position).
  wb.setEditMode(0);
  const struct {
    int position;
    double step;
  } dragged[] = {{64, 50}, {45, 10}, {50, 25}, {70, 50}, {63, 25}};
  for (const auto& d : dragged) {
    SCOPED_TRACE(d.position);
    wb.temperatureSlider->setValue(d.position);
    EXPECT_EQ(wb.temperatureValue(), d.position * d.position);
    EXPECT_EQ(wb.temperatureSpin->singleStep(), d.step);
  }
}


// A value typed into each channel's field moves that channel's slider and
// multiplier only; the tint field moves the tint slider.
TEST_F(SetManualWBTest, EachTypedValueMovesItsOwnSliderAndMultiplier) {
  wb.setChannelData("RGBG", 4, {1.0f, 1.0f, 1.0f, 1.0f}, 0);
  QSignalSpy changed(&wb, &KMO_SetManualWB::changed);
  ASSERT_FALSE(wb.changedByUser);
  const double typed[4] = {0.5, -1.25, 2.0, -0.75};
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    wb.channelSpins[c]->setValue(typed[c]);
    EXPECT_TRUE(wb.changedByUser) << "a typed value is the user's change";
    for (int k = 0; k < 4; ++k) {
      const double ev = k <= c ? typed[k] : 0.0;
      EXPECT_EQ(wb.channelSliders[k]->value(), int(100.0 * ev)) << k;
      EXPECT_NEAR(wb.multipliers[k], std::pow(2.0, ev), 0.001) << k;
    }
    EXPECT_EQ(changed.count(), c + 1);
  }
  wb.setEditMode(0);
  wb.tintSpin->setValue(-42);
  EXPECT_EQ(wb.tintSlider->value(), -42);
  wb.temperatureSpin->setValue(6400);
  EXPECT_EQ(wb.temperatureSlider->value(), 80);
}

// The controls' ranges and steps as built: what the slider and field of each
// row can reach.
TEST_F(SetManualWBTest, ControlsAreBuiltWithTheirRangesAndSteps) {
  const struct {
    QSlider* slider;
    int min, max, single, page;
  } sliders[] = {{wb.temperatureSlider, 42, 123, 1, 2},
                 {wb.tintSlider, -150, 150, 3, 10},
                 {wb.channelSliders[0], -300, 300, 2, 50},
                 {wb.channelSliders[3], -300, 300, 2, 50}};
  for (const auto& c : sliders) {
    SCOPED_TRACE(c.min);
    EXPECT_EQ(c.slider->minimum(), c.min);
    EXPECT_EQ(c.slider->maximum(), c.max);
    EXPECT_EQ(c.slider->singleStep(), c.single);
    EXPECT_EQ(c.slider->pageStep(), c.page);
    EXPECT_TRUE(c.slider->hasTracking());
  }
  const struct {
    QDoubleSpinBox* spin;
    double min, max, step;
    int decimals;
    const char* suffix;
    bool tracking;
  } spins[] = {{wb.temperatureSpin, 1700, 15000, 50, 0, " K", false},
               {wb.tintSpin, -150, 150, 3, 0, "", false},
               {wb.channelSpins[0], -3, 3, 0.01, 2, " EV", true},
               {wb.channelSpins[2], -3, 3, 0.01, 2, " EV", true}};
  for (const auto& c : spins) {
    SCOPED_TRACE(c.suffix);
    EXPECT_EQ(c.spin->minimum(), c.min);
    EXPECT_EQ(c.spin->maximum(), c.max);
    EXPECT_EQ(c.spin->singleStep(), c.step);
    EXPECT_EQ(c.spin->decimals(), c.decimals);
    EXPECT_EQ(c.spin->suffix(), QLatin1String(c.suffix));
    EXPECT_EQ(c.spin->keyboardTracking(), c.tracking);
  }
}

// Shrunk to its smallest, the editor still gives each channel slider the
// width of fifteen wide letters, so a drag moves in fine steps.
TEST_F(SetManualWBTest, ChannelSlidersKeepTheirWidthWhenShrunk) {
  wb.setEditMode(1);
  wb.resize(wb.minimumSizeHint());
  wb.show();
  QCoreApplication::processEvents();
  const int least = 15 * QFontMetrics(wb.font()).horizontalAdvance(QLatin1Char('W'));
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_GE(wb.channelSliders[row]->width(), least);
    EXPECT_EQ(wb.channelSliders[row]->minimumWidth(), least);
  }
}

// The tint slider moves its field and reports; OK marks the editor accepted
// and says so, Cancel only says so; new values to edit clear the mark.
TEST_F(SetManualWBTest, TintSliderOkAndCancelReport) {
  QSignalSpy changed(&wb, &KMO_SetManualWB::changed);
  QSignalSpy ok(&wb, &KMO_SetManualWB::OKPressed);
  QSignalSpy cancel(&wb, &KMO_SetManualWB::CancelPressed);
  wb.setEditMode(0);
  wb.tintSlider->setValue(-33);
  EXPECT_EQ(wb.tintValue(), -33);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][1].toInt(), -33);

  wb.cancelButton->click();
  EXPECT_EQ(cancel.count(), 1);
  EXPECT_EQ(ok.count(), 0);
  EXPECT_FALSE(wb.accepted);
  wb.okButton->click();
  EXPECT_EQ(ok.count(), 1);
  EXPECT_EQ(cancel.count(), 1);
  EXPECT_TRUE(wb.accepted);

  wb.setCCTandTint(4200, -7, {1.5f, 1.0f, 2.0f}, 4);
  EXPECT_FALSE(wb.accepted);
  EXPECT_EQ(wb.restoreMultipliers, QVector<float>({1.5f, 1.0f, 2.0f}));
  EXPECT_EQ(wb.wbMode, 4);
  EXPECT_EQ(wb.tintSlider->value(), -7);
  EXPECT_EQ(wb.temperatureValue(), 4200);
  EXPECT_EQ(wb.temperatureSpin->singleStep(), 50);
}

// The style templates get the font size scaled by the step (limited to the
// five steps) and the spacing of half of it.
TEST_F(SetManualWBTest, StylesScaleTheFontByTheStep) {
  const QHash<QString, QString> style{{"DialogdialogStyle", "d:%1/%2"},
                                      {"DialogspinboxStyle", "s:%1"},
                                      {"DialogbuttonStyle", "b:%1"}};
  const struct {
    int step;
    int pixels;
  } cases[] = {{-1, 100}, {0, 100}, {1, 130}, {2, 160}, {3, 200}, {4, 250}, {9, 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    wb.applyStyles(style, 100, c.step);
    const QString n = QString::number(c.pixels);
    EXPECT_EQ(wb.styleSheet(), "d:" + n + "/6");
    EXPECT_EQ(wb.channelLabels[1]->styleSheet(), "d:" + n + "/6");
    EXPECT_EQ(wb.tintLabel->styleSheet(), "d:" + n + "/6");
    EXPECT_EQ(wb.temperatureSpin->styleSheet(), "s:" + n);
    EXPECT_EQ(wb.channelSpins[3]->styleSheet(), "s:" + n);
    EXPECT_EQ(wb.cancelButton->styleSheet(), "b:" + n);
    EXPECT_EQ(wb.mainLayout->spacing(), c.pixels / 2);
  }
}

}  // namespace
