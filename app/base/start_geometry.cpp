/*
 * Picks the window's first rectangle, then works out how to correct it once the window reports
 * where it really is. chooseStartGeometry tests the saved rectangle against each screen and falls
 * back to defaultGeometry; its result goes to startGeometryFix together with the reported
 * rectangle. Neither touches a window: the caller applies the results and writes out the collected
 * log lines.
 */
#include "app/base/start_geometry.h"

#include <QDebug>

namespace {

constexpr int kMinOverlap = 31;
constexpr int kMinSavedWidth = 101;
// A maximized window saved as its normal geometry is narrowed this much.
constexpr int kMaximizedLeftShift = 12;
constexpr int kMaximizedRightShift = 26;

// A log line formatted as the debug stream formats its values.
class Line {
 public:
  explicit Line(QStringList& log) : log(log), stream(&text) {}
  // A temporary Line is appended when its statement ends. Trimming removes the space the debug
  // stream puts after each value.
  ~Line() { log.append(text.trimmed()); }
  template <typename T>
  Line& operator<<(const T& value) {
    stream << value;
    return *this;
  }

 private:
  QStringList& log;
  QString text;
  // Writes into `text`, so it must stay declared after it: members are made in this order and
  // destroyed in reverse.
  QDebug stream;
};

QRect defaultGeometry(int W, int H) {
  const bool large = W >= 1901 && H >= 1201;
  QRect r = large ? QRect(100, 100, 1800, 1200) : QRect(100, 100, 1200, 900);
  const int widthLimit = large ? 1900 : 1300;
  const int heightLimit = large ? 1300 : 1000;
  if (W < widthLimit) {
    if (W > 1200) {
      r.setLeft(50);
      // QRect's right edge is inclusive, so this leaves 20 pixels free: W of 1280 gives 50..1259,
      // a width of 1210.
      r.setRight(W - 21);
    } else {
      r.setLeft(10);
      r.setRight(W - 6);
    }
  }
  // Height is fitted separately from width. A large screen with H of 1250 gets 30..1219, a height
  // of 1190.
  if (H < heightLimit) {
    if (H > 950) {
      r.setTop(30);
      r.setBottom(H - 31);
    } else {
      r.setTop(10);
      r.setBottom(H - 6);
    }
  }
  return r;
}

}  // namespace

StartGeometry chooseStartGeometry(const StartGeometryInput& in) {
  StartGeometry out;
  out.saved = in.saved;
  int maximized = 0;
  for (const QRect& screen : in.screens) {
    const QRect overlap = screen.intersected(in.saved);
    Line(out.log) << "sc geo:" << screen << "saved" << in.saved << "intr:" << overlap;
    // A null saved rectangle has an empty overlap with every screen, so it ends here and `good`
    // stays false.
    if (overlap.width() < kMinOverlap || overlap.height() < kMinOverlap) continue;
    out.good = true;
    // Only widths are compared: the saved rectangle must span the screen's full width, whatever
    // its height.
    if (screen.width() == overlap.width() && screen.width() == in.saved.width()) {
      Line(out.log) << "Found maximized window" << screen << in.saved;
      ++maximized;
    }
  }
  // The width match alone is not enough, the stored marker must agree. A saved 0..1919 becomes
  // 12..1893, so 1920 pixels shrink to 1882.
  if (maximized > 0 && in.maximizedMarker != 0) {
    out.saved.setLeft(out.saved.left() + kMaximizedLeftShift);
    out.saved.setRight(out.saved.right() - kMaximizedRightShift);
    Line(out.log) << "Saved geometry corrected by width-2 because of maximized window";
  }
  if (in.startupLogging) {
    Line(out.log) << "STARTUP: Got saved geometry" << out.saved;
    Line(out.log) << "GoodToUse=" << (out.good ? "true" : "false");
  }
  if (out.good && out.saved.width() >= kMinSavedWidth) {
    out.geometry = out.saved;
    out.useSaved = true;
  } else {
    out.geometry = defaultGeometry(in.availableWidth, in.availableHeight);
    Line(out.log) << "Use default geometry" << out.geometry;
  }
  return out;
}

StartGeometryFix startGeometryFix(const StartGeometry& chosen, const QRect& current) {
  StartGeometryFix fix;
  Line(fix.log) << "Our geometry after setGeometry():" << current;
  // Only a saved rectangle that was accepted is re-applied: one too narrow
  // to use could otherwise still put the window half off the screen.
  if (!chosen.useSaved || current == chosen.saved) return fix;
  Line(fix.log) << "Failed to set stored geometry right way";
  // Position and size are compared separately, so a window that is only misplaced is not resized.
  if (current.topLeft() != chosen.saved.topLeft()) {
    fix.move = true;
    fix.topLeft = chosen.saved.topLeft();
    Line(fix.log) << "Adjusting top/left to" << fix.topLeft;
  }
  if (current.size() != chosen.saved.size()) {
    fix.resize = true;
    fix.size = chosen.saved.size();
    Line(fix.log) << "Adjusting size to" << fix.size;
  }
  return fix;
}
