#pragma once
// The two thumbnail sizes the metadata decoder makes, from the grid's and
// the filmstrip's display options: the wider box first, the other second,
// and which view paints the second, smaller thumbnail of each file.
#include <QSize>

// The thumbnail box a view asks for: its width and, for a square box, the
// same height, else two thirds of it; a view that shows no thumbnails asks
// for 30 x 20.
QSize kmo_requestedThumbBox(int thumbnailWidth, bool square, bool showIcons);

struct kmo_thumb_size_pair_t {
  QSize larger;
  QSize smaller;
  // Which view paints the smaller thumbnail; the other paints the larger.
  bool gridUsesSmaller = false;
  bool filmstripUsesSmaller = false;
};

// The grid's box is the larger one only when it is strictly wider than the
// filmstrip's; on equal widths the grid paints the smaller thumbnail.
kmo_thumb_size_pair_t kmo_thumbSizePair(QSize gridBox, QSize filmstripBox);

// Whether a thumbnail size the user chose asks about the stored thumbnail
// database: the larger size was at least 100 wide and grew in width or
// height, on a running interface.
bool kmo_thumbDbQuestionWanted(QSize largerBefore, QSize largerAfter, bool interfaceReady);
