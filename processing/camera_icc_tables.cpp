// The built-in camera ICC profile rows: each camera for the output spaces
// 0, 1 and 2; the file is "index-make-model.icc" with blanks as underscores.
#include "processing/camera_icc_table.h"

#include <iterator>

// The cameras take three consecutive lines each, so 13 cameras give 39 rows. The file name is
// stored text, not built from the other columns, so a changed make, model or index must be
// repeated in it by hand: "EOS 5DS R" for space 2 is 2-Canon-EOS_5DS_R.icc, and the hyphen in
// X-Pro3 stays. Some models begin with another's whole name, as EOS RP does with EOS R, so only a
// comparison of full names finds a row regardless of the order here.
const camera_icc_row_t cameraICCTable[] = {
    {"Canon", "EOS RP", 0, "0-Canon-EOS_RP.icc"},
    {"Canon", "EOS RP", 1, "1-Canon-EOS_RP.icc"},
    {"Canon", "EOS RP", 2, "2-Canon-EOS_RP.icc"},
    {"Canon", "EOS R", 0, "0-Canon-EOS_R.icc"},
    {"Canon", "EOS R", 1, "1-Canon-EOS_R.icc"},
    {"Canon", "EOS R", 2, "2-Canon-EOS_R.icc"},
    {"Canon", "EOS M50", 0, "0-Canon-EOS_M50.icc"},
    {"Canon", "EOS M50", 1, "1-Canon-EOS_M50.icc"},
    {"Canon", "EOS M50", 2, "2-Canon-EOS_M50.icc"},
    {"Fujifilm", "X-Pro3", 0, "0-Fujifilm-X-Pro3.icc"},
    {"Fujifilm", "X-Pro3", 1, "1-Fujifilm-X-Pro3.icc"},
    {"Fujifilm", "X-Pro3", 2, "2-Fujifilm-X-Pro3.icc"},
    {"Fujifilm", "X-T30", 0, "0-Fujifilm-X-T30.icc"},
    {"Fujifilm", "X-T30", 1, "1-Fujifilm-X-T30.icc"},
    {"Fujifilm", "X-T30", 2, "2-Fujifilm-X-T30.icc"},
    {"Fujifilm", "X-T3", 0, "0-Fujifilm-X-T3.icc"},
    {"Fujifilm", "X-T3", 1, "1-Fujifilm-X-T3.icc"},
    {"Fujifilm", "X-T3", 2, "2-Fujifilm-X-T3.icc"},
    {"Fujifilm", "X-T4", 0, "0-Fujifilm-X-T4.icc"},
    {"Fujifilm", "X-T4", 1, "1-Fujifilm-X-T4.icc"},
    {"Fujifilm", "X-T4", 2, "2-Fujifilm-X-T4.icc"},
    {"Canon", "EOS 5D", 0, "0-Canon-EOS_5D.icc"},
    {"Canon", "EOS 5D", 1, "1-Canon-EOS_5D.icc"},
    {"Canon", "EOS 5D", 2, "2-Canon-EOS_5D.icc"},
    {"Canon", "EOS 5DS", 0, "0-Canon-EOS_5DS.icc"},
    {"Canon", "EOS 5DS", 1, "1-Canon-EOS_5DS.icc"},
    {"Canon", "EOS 5DS", 2, "2-Canon-EOS_5DS.icc"},
    {"Canon", "EOS 5DS R", 0, "0-Canon-EOS_5DS_R.icc"},
    {"Canon", "EOS 5DS R", 1, "1-Canon-EOS_5DS_R.icc"},
    {"Canon", "EOS 5DS R", 2, "2-Canon-EOS_5DS_R.icc"},
    {"Canon", "EOS 5D Mark II", 0, "0-Canon-EOS_5D_Mark_II.icc"},
    {"Canon", "EOS 5D Mark II", 1, "1-Canon-EOS_5D_Mark_II.icc"},
    {"Canon", "EOS 5D Mark II", 2, "2-Canon-EOS_5D_Mark_II.icc"},
    {"Canon", "EOS 5D Mark III", 0, "0-Canon-EOS_5D_Mark_III.icc"},
    {"Canon", "EOS 5D Mark III", 1, "1-Canon-EOS_5D_Mark_III.icc"},
    {"Canon", "EOS 5D Mark III", 2, "2-Canon-EOS_5D_Mark_III.icc"},
    {"Canon", "EOS 5D Mark IV", 0, "0-Canon-EOS_5D_Mark_IV.icc"},
    {"Canon", "EOS 5D Mark IV", 1, "1-Canon-EOS_5D_Mark_IV.icc"},
    {"Canon", "EOS 5D Mark IV", 2, "2-Canon-EOS_5D_Mark_IV.icc"},
};
// Taken from the array itself, so added rows are counted without an edit. It has to stand in this
// file, where the initialiser fixes the array's length; std::size does not compile on an array
// declared without a bound.
const size_t cameraICCTableCount = std::size(cameraICCTable);
