// Canon body classes and camera-information offsets by model ID.
#include "rawlib/makernotes/canon_tables.h"

namespace {

// setCanonBodyFeatures gives these bodies format 2 and mount 5. An ID dropped from this list would
// still pass its fallback test, but come out as format 1.
constexpr uint32_t kFullFrameEf[] = {0x80000167, 0x80000188, 0x80000213, 0x80000215, 0x80000218,
                                     0x80000269, 0x80000285, 0x80000302, 0x80000324, 0x80000328,
                                     0x80000349, 0x80000382, 0x80000401, 0x80000406, 0x80000428};
constexpr uint32_t kApsHEf[] = {0x80000001, 0x80000169, 0x80000174, 0x80000232, 0x80000281};
// Several IDs here are below 0x80000000, such as 0x412, and the fallback does not catch them:
// without this list their format and mount would stay unset. 0x80000331 would instead get mount 5
// in place of 3.
constexpr uint32_t kApsCEfM[] = {0x412,     0x811,     0x3740000,  0x3840000,  0x3940000,
                                 0x3980000, 0x4070000, 0x80000331, 0x80000355, 0x80000468};
// 0x40000218 also lies below the fallback's limit and depends on being listed.
constexpr uint32_t kFullFrameRf[] = {0x40000218, 0x80000421, 0x80000424, 0x80000433,
                                     0x80000450, 0x80000453, 0x80000481, 0x80000487};
constexpr uint32_t kApsCRf[] = {0x80000464, 0x80000465, 0x80000480, 0x80000498};

}  // namespace

// After the IDs and their count come body format and mount, then lens format and mount, where 0
// means no lens pair. The two mount 6 classes preset the lens to mount 5; canon_lens_name replaces
// that pair when it recognises a prefix. Counts come from the array sizes, so adding an ID needs
// no other change. An ID placed in two classes would take the first.
const canon_body_class_t canon_body_classes[] = {
    {kFullFrameEf, sizeof kFullFrameEf / sizeof *kFullFrameEf, 2, 5, 0, 0},
    {kApsHEf, sizeof kApsHEf / sizeof *kApsHEf, 4, 5, 0, 0},
    {kApsCEfM, sizeof kApsCEfM / sizeof *kApsCEfM, 1, 3, 0, 0},
    {kFullFrameRf, sizeof kFullFrameRf / sizeof *kFullFrameRf, 2, 6, 2, 5},
    {kApsCRf, sizeof kApsCRf / sizeof *kApsCRf, 1, 6, 1, 5},
};
const size_t canon_body_class_count = sizeof canon_body_classes / sizeof *canon_body_classes;

// Rows of one model with version texts are tried in the order listed.
const canon_info_row_t canon_info_rows[] = {
    // id, firmware, L, Fmin, Fmax, Fc, O, H, A, T, N
    {0x80000001, kCanonFwAny, 13, 14, 16, 10, -1, -1, -1, -1, -1},
    {0x80000167, kCanonFwAny, 13, 14, 16, 10, -1, -1, -1, -1, -1},
    {0x80000169, kCanonFwAny, 273, 275, 277, 29, 48, -1, -1, -1, -1},
    {0x80000215, kCanonFwAny, 273, 275, 277, 29, 48, -1, -1, -1, -1},
    {0x80000174, kCanonFwAny, 12, 17, 19, 9, -1, -1, -1, 45, -1},
    {0x80000188, kCanonFwAny, 12, 17, 19, 9, -1, -1, -1, 45, -1},
    {0x80000176, kCanonFwAny, 222, -1, -1, 29, 48, -1, -1, -1, 2355},
    {0x80000190, kCanonFwAny, 214, 216, 218, 29, 48, -1, -1, -1, 2347},
    {0x80000213, kCanonFwAny, 12, 147, 149, 40, 39, -1, -1, -1, -1},  // L 151 when 12 holds 0
    {0x80000218, kCanonFwAny, 230, 232, 234, 30, 49, 7, 191, -1, -1},
    {0x80000232, kCanonFwAny, 12, 17, 19, 9, -1, -1, -1, -1, -1},
    {0x80000250, 424, 270, 272, 274, 30, 49, 7, -1, -1, -1},
    {0x80000250, 428, 274, 276, 278, 30, 53, 7, -1, -1, -1},
    {0x80000250, kCanonFwNone, -1, -1, -1, 30, -1, 7, -1, -1, -1},
    {0x80000252, kCanonFwAny, 246, 248, 250, 30, 49, 7, 190, -1, -1},
    {0x80000254, kCanonFwAny, 226, 228, 230, 29, 48, -1, -1, -1, 2359},
    {0x80000261, kCanonFwAny, 234, 236, 238, 30, 49, 7, 191, -1, -1},
    {0x80000269, 625, 416, 418, 420, 32, 122, -1, -1, -1, -1},
    {0x80000269, 633, 416, 418, 420, 32, 122, -1, -1, -1, -1},
    {0x80000269, 640, 423, 425, 427, 35, 125, -1, -1, -1, -1},
    {0x80000269, 645, 428, 430, 432, 35, 125, -1, -1, -1, -1},
    {0x80000269, kCanonFwNone, 416, 418, 420, 32, 122, -1, -1, -1, -1},
    {0x80000270, kCanonFwAny, 255, 257, 259, 30, 53, 7, -1, -1, -1},
    {0x80000281, 488, 334, 336, 338, 30, 53, 7, -1, -1, -1},
    {0x80000281, 493, 335, 337, 339, 30, 53, 7, -1, -1, -1},
    {0x80000281, kCanonFwNone, -1, -1, -1, 30, 53, 7, -1, -1, -1},
    {0x80000285, 556, 331, 333, 335, 34, 121, -1, -1, -1, -1},
    {0x80000285, 557, 332, 334, 336, 34, 122, -1, -1, -1, -1},
    {0x80000285, 572, 339, 341, 343, 35, 125, -1, -1, -1, -1},
    {0x80000285, 578, 345, 347, 349, 35, 131, -1, -1, -1, -1},
    {0x80000285, 583, 350, 352, 354, 35, 131, -1, -1, -1, -1},
    {0x80000286, kCanonFwAny, 234, 236, 238, 30, 56, 7, -1, -1, -1},
    {0x80000288, kCanonFwAny, 234, 236, 238, 30, 56, 7, -1, -1, -1},
    {0x80000287, kCanonFwAny, 232, 234, 236, 30, 54, -1, -1, -1, -1},
    {0x80000327, kCanonFwAny, 232, 234, 236, 30, 58, -1, -1, -1, -1},
    {0x80000301, kCanonFwAny, 295, 297, 299, 35, 125, -1, -1, -1, -1},
    {0x80000326, kCanonFwAny, 295, 297, 299, 35, 125, -1, -1, -1, -1},
    {0x80000302, kCanonFwAny, 353, 355, 357, 35, 131, -1, -1, -1, -1},
    {0x80000325, kCanonFwAny, 358, 360, 362, 35, 132, -1, -1, -1, -1},
    {0x80000347, kCanonFwAny, 388, 390, 392, 35, 150, -1, -1, -1, -1},
    {0x80000393, kCanonFwAny, 388, 390, 392, 35, 150, -1, -1, -1, -1},
    {0x80000350, kCanonFwAny, 393, 395, 397, 35, 150, -1, -1, -1, -1},
};
// info_row scans this many rows, so a new row is picked up without further edits. Firmware cells
// other than the two named constants are byte positions of the version text: for 0x80000250, a
// text at 424 puts the lens ID at 270, and one at 428 puts it at 274. With neither, its
// kCanonFwNone row still gives the current focal length at 30 and the tone priority at 7. A -1
// cell means the value is not read from the record for that row.
const size_t canon_info_row_count = sizeof canon_info_rows / sizeof *canon_info_rows;
