// The eight variants of the GPU raw processing: input mask (kinds and
// role), name, sources, extra defines and capability bits.
#include "render/kmo_raw_gpu_processor.h"

// Entries are positional, so a new row must keep the field order, with nullptr where no extra
// define is wanted. Rows may share sources and differ by define: bayerhalf.frag serves three
// variants, one with OEUE_GENERATE, one with _4COLOR and one plain. The OEUE rows carry 0x100000
// in their mask, the others 0x4000.
const raw_shader_row_t shader_list[] = {
    {0x4001, "Monochrome", ":/gpuprocshaders/copycoords.vert", ":/gpuprocshaders/bwtorgb.frag", nullptr, 0x1001},
    {0x100001, "OEUE: Monochrome", ":/gpuprocshaders/copycoords.vert", ":/gpuprocshaders/bwtorgb.frag",
     "OEUE_GENERATE", 0x200},
    {0x4082, "Bayer/S-CCD/3color", ":/gpuprocshaders/demosaic.vert", ":/gpuprocshaders/demosaic.frag", nullptr,
     0x10be},
    {0x100086, "OEUE: Half Bayer", ":/gpuprocshaders/bayerhalf.vert", ":/gpuprocshaders/bayerhalf.frag",
     "OEUE_GENERATE", 0xe88},
    {0x4004, "Half Bayer/4color", ":/gpuprocshaders/bayerhalf.vert", ":/gpuprocshaders/bayerhalf.frag", "_4COLOR",
     0x1cba},
    {0x204082, "Half Bayer/S-CCD/3color", ":/gpuprocshaders/bayerhalf.vert", ":/gpuprocshaders/bayerhalf.frag",
     nullptr, 0x1cba},
    {0x4078, "Linear/3-4color", ":/gpuprocshaders/copycoords.vert", ":/gpuprocshaders/lineardata.frag", nullptr,
     0x1032},
    {0x100078, "OEUE: Linear/3-4color", ":/gpuprocshaders/copycoords.vert", ":/gpuprocshaders/lineardata.frag",
     "OEUE_GENERATE", 0x240},
};

// Derived from the array, so it follows when a row is added or removed.
const int shader_list_size = int(sizeof(shader_list) / sizeof(shader_list[0]));
