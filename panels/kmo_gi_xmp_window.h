#pragma once
// The rating and label panel. For now it holds the colour-label table that
// the thumbnail cells paint their labelled rating pills from.

// One row of the colour-label table: label value, display name and four
// colours as "#RRGGBB".
struct kmo_label_colors_t {
  int label;
  const char* name;
  const char* colors[4];
};

class KMO_GI_XMPWindow {
 public:
  // The row of a label, the number clamped to 0..5.
  static const kmo_label_colors_t& getLabelColors(int label);
};
