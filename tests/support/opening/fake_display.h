/*
 * Feeds the display hand-off with canned image and colour data and captures what it asks of the
 * scene, view and window. The processor fake just answers from its fields; the window fake answers
 * from some fields and records into others. Shader choices, photos, boxes and profile checks each
 * have a list of their own, so order can be compared within a list but not between lists. Setters
 * such as setViewDecodeScale keep the last value alone.
 */
#pragma once
// A raw processor's images and colour records, and the primary scene, view
// and window, for the display hand-off: set up by the test, calls recorded.
#include <QStringList>

#include "browse/opening/base/kmo_display_ports.h"

namespace kmo::test {

class FakeDisplayProcessor : public KMO_DisplayProcessorPort {
 public:
  // The fields answer independently of present: an untouched slot is absent yet still reports 100
  // x 100 and scale 1. The accessors do not check the index, which must be 0 to 2.
  struct Image {
    bool present = false;
    QSize size{100, 100};
    float scale = 1.0f;
    bool readerProfile = false;
    QString profile;
    QByteArray icc;
  } images[3];
  QString rawOutput = "prophotorgb65";
  bool rawData = false;
  int colorSpace = 0;

  bool imagePresent(int i) const override { return images[i].present; }
  QSize displaySize(int i) const override { return images[i].size; }
  float decodeScale(int i) const override { return images[i].scale; }
  bool readerSetProfile(int i) const override { return images[i].readerProfile; }
  QString profileName(int i) const override { return images[i].profile; }
  QByteArray iccBytes(int i) const override { return images[i].icc; }
  QString outputSpaceKey(int i) const override {
    static const char* keys[] = {"srgb", "adobergb", "prophotorgb65", "displayp3"};
    // Out-of-range codes are clamped to the ends of the table: -1 gives "srgb" and 7 gives
    // "displayp3".
    return keys[i < 0 ? 0 : (i > 3 ? 3 : i)];
  }
  QString outputSpaceName(int i) const override {
    static const char* names[] = {"sRGB", "Adobe RGB", "ProPhoto RGB", "Display P3 RGB"};
    // The same clamp over a table in the same order, so a code's name and key stay matched; extend
    // both tables and both limits together.
    return names[i < 0 ? 0 : (i > 3 ? 3 : i)];
  }
  QString rawOutputKey() const override { return rawOutput; }
  bool holdsRawData() const override { return rawData; }
  int colorSpaceCode() const override { return colorSpace; }
};

class FakeDisplayWindow : public KMO_DisplayWindowPort {
 public:
  bool parallel = true, halfFloat = true, gpuPossible = true, f16c = true;
  unsigned caps = 0;
  int profileAnswer = 0;  // what checkOrCreateProfile answers
  int focus = 0;
  // Recorded.
  QList<QList<int>> shaders;  // arguments of selectShader
  // setPhoto fills the members by position, so their order must stay that of its initialiser.
  struct Photo {
    int memory = -1, index = -1;
    QString key;
    unsigned upload = 99;
  };
  QList<Photo> photos;
  float viewScale = 0;
  QStringList calls;
  QStringList boxes;  // "title|text|styled"
  QStringList profileChecks;  // "name|readerProfile"
  // Holds this value until setProcessorsGPU overwrites it, so a test can tell that no call came as
  // long as it does not pass the same word.
  unsigned processorsWord = 12345;
  bool processorsLinked = true;

  void selectShader(int r, int d, int f, int m) override { shaders << QList<int>{r, d, f, m}; }
  bool sceneUploadsInParallel() const override { return parallel; }
  bool sceneHasHalfFloat() const override { return halfFloat; }
  unsigned sceneGPURenderCaps() const override { return caps; }
  void setPhoto(int memory, int index, const QString& key, unsigned upload) override {
    photos << Photo{memory, index, key, upload};
  }
  // The profile bytes are not recorded, and the answer is profileAnswer whatever the name.
  int checkOrCreateProfile(const QString& name, const QByteArray&, bool reader) override {
    profileChecks << QString("%1|%2").arg(name).arg(reader);
    return profileAnswer;
  }
  void setViewDecodeScale(float f) override { viewScale = f; }
  void checkUSMPossible() override { calls << "checkUSMPossible"; }
  void hideMessage() override { calls << "hideMessage"; }
  void displayExposureValue() override { calls << "displayExposureValue"; }
  void updateAll() override { calls << "updateAll"; }
  int focusPeakingState() const override { return focus; }
  void showInformation(const QString& title, const QString& text, bool styled) override {
    // A styled box with title A and text B becomes "A|B|1".
    boxes << QString("%1|%2|%3").arg(title, text).arg(styled);
  }
  bool gpuRenderingPossible() const override { return gpuPossible; }
  bool halfFloatConversion() const override { return f16c; }
  void setProcessorsGPU(unsigned word, bool link) override {
    processorsWord = word;
    processorsLinked = link;
  }
};

}  // namespace kmo::test
