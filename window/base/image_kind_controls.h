#pragma once
// Which controls the kind of the shown image allows: the raw data of a RAW
// file offers the exposure marks, boosts, linear mode, exposure correction,
// white balance and contrast; a preview, an external JPEG or no image does
// not; focus peaking is always offered. The thumbnail grid switches the
// image controls off as a whole. Tables and pure decisions; the window
// applies them to its actions, submenus and bottom-bar buttons.
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

struct kmo_image_kind_inputs_t {
  int shownIndex = -1;       // -1 none, 0 raw data, 1 embedded preview, 2 external JPEG
  int colours = 3;           // colour count of the raw data
  int toneCurveType = 0;     // the "ToneCurveType" preference
  bool boostHighlightsChecked = false;
  bool anyImagePresent = false;  // one of the three images holds data
  bool dngFromRgb = false;       // a DNG converted from an RGB image
  bool exposureCorrectionOn = false;
};

// Bottom-bar buttons by their text; "WB" is the white-balance preset box.
struct kmo_image_kind_controls_t {
  QMap<QString, bool> actions;  // action id -> enabled
  QMap<int, bool> submenus;     // menu place -> enabled (the submenu alone)
  QMap<QString, bool> buttons;  // "OE", "UE", "S", "H", "L", "D", "E", "WB" -> enabled
  bool exposureButtons = false;  // enabled; disabled ones show no "N/A"
  bool exposureOnChecked = false;
  bool contrast = false;
};

kmo_image_kind_controls_t kmo_imageKindControls(const kmo_image_kind_inputs_t& in);

// What the thumbnail grid switches off: actions, submenus and bottom-bar
// buttons (by text, as above).
const QStringList& kmo_gridDisabledActions();
const QList<int>& kmo_gridDisabledSubmenus();
const QStringList& kmo_gridDisabledButtons();

// The rotate and flip actions.
const QStringList& kmo_rotationActions();

// The grid is shown without reading raw data: the grid's active thumbnail
// is then the target of the file commands.
inline bool kmo_isGridWithoutRawRead(bool gridVisible, bool gridRawReadChecked) {
  return gridVisible && !gridRawReadChecked;
}

// On-screen sharpening of the shown image: possible when the sharpener is
// ready and the view, in device pixels, fits its largest buffer side;
// allowed unless only raw data may be sharpened ("SharpenRawOnly" above 0)
// while an image other than the raw data is shown.
struct kmo_usm_state_t {
  bool possible = false;
  bool allowed = true;
  bool enabled() const { return possible && allowed; }
};
kmo_usm_state_t kmo_usmState(bool sharpenerReady, QSize viewPixels, int largestSide, bool imageReady,
                             int currentImageIndex, int sharpenRawOnly);
