#include "panels/kmo_gi_xmp_window.h"

#include <algorithm>

namespace {

const kmo_label_colors_t labelTable[6] = {
    {0, "Clear Label", {"#808080", "#808080", "#808080", "#808080"}},
    {1, "Select", {"#804040", "#E80000", "#D01010", "#A02020"}},
    {2, "Second", {"#909030", "#F0F000", "#E0E010", "#B0B020"}},
    {3, "Approved", {"#20A020", "#40F040", "#20C020", "#30B030"}},
    {4, "Review", {"#408080", "#00FFFF", "#20C0C0", "#20A0A0"}},
    {5, "To Do", {"#804080", "#E020E0", "#C020C0", "#A020A0"}},
};

}  // namespace

const kmo_label_colors_t& KMO_GI_XMPWindow::getLabelColors(int label) {
  return labelTable[std::clamp(label, 0, 5)];
}
