#pragma once
// The flag word of a request to open a file by its path, and the bits of
// the file-name cache's request word that it becomes. The request bits
// travel unchanged with the cache's delivery to the opening road.
namespace open_flags {

constexpr unsigned ClearThumbQueue = 0x1;    // empty the thumbnail display's requests first
constexpr unsigned CheckExtension = 0x2;     // refuse an unknown extension
constexpr unsigned LeaveGrid = 0x4;          // leave grid mode when the grid is shown
constexpr unsigned LockHeld = 0x10;          // the caller holds the processing lock already
constexpr unsigned Raise = 0x20;             // raise the window as "RaiseWindowOnDrop" says
constexpr unsigned Redecode = 0x40;          // skip the fast lookup; the RAW cache decodes again
constexpr unsigned AskLeaveMode = 0x80;      // ask before leaving a special browse mode
constexpr unsigned LeaveMode = 0x100;        // leave a special browse mode without asking
constexpr unsigned Reload = 0x400;           // reload of the same file
constexpr unsigned RequestedIndex = 0x800;   // show the requested image index
constexpr unsigned PendingPreset = 0x1000;   // apply the pending preset
constexpr unsigned IndexStep = 0x2000;       // a step to a list row without open delay
constexpr unsigned LocalDrop = 0x4000;       // a drag that started in this program

// Bits of the cache's request word.
constexpr unsigned RedecodeRequest = 0x8000;
constexpr unsigned ModeLeftRequest = 0x40000;
constexpr unsigned ReloadRequest = 0x1000000;
constexpr unsigned RequestedIndexRequest = 0x2000000;
constexpr unsigned PendingPresetRequest = 0x4000000;
constexpr unsigned IndexStepRequest = 0x10000000;

// The cache's request word of a flag word; `modeLeft` when a special
// browse mode was left for this request.
constexpr unsigned cacheRequestWord(unsigned flags, bool modeLeft) {
  return ((flags & (Reload | RequestedIndex | PendingPreset)) << 14) | ((flags & IndexStep) << 15) |
         (modeLeft ? ModeLeftRequest : 0u);
}

// The direction the cache is given: a jump too far for prefetching and the
// start-up file count as no direction.
constexpr int cacheDirection(int dir) {
  return dir >= -1 ? dir : 0;
}

}  // namespace open_flags
