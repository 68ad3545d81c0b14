#pragma once
// The flags of a request to open a file by its path, and the bits of the
// file-name cache's request word that they become. The request bits travel
// unchanged with the cache's delivery to the opening road.
enum class KMO_OpenFlags : unsigned {
  None = 0,
  ClearThumbQueue = 0x1,   // empty the thumbnail display's requests first
  CheckExtension = 0x2,    // refuse an unknown extension
  LeaveGrid = 0x4,         // leave grid mode when the grid is shown
  LockHeld = 0x10,         // the caller holds the processing lock already
  Raise = 0x20,            // raise the window as "RaiseWindowOnDrop" says
  Redecode = 0x40,         // skip the fast lookup; the RAW cache decodes again
  AskLeaveMode = 0x80,     // ask before leaving a special browse mode
  LeaveMode = 0x100,       // leave a special browse mode without asking
  Reload = 0x400,          // reload of the same file
  RequestedIndex = 0x800,  // show the requested image index
  PendingPreset = 0x1000,  // apply the pending preset
  IndexStep = 0x2000,      // a step to a list row without open delay
  LocalDrop = 0x4000,      // a drag that started in this program
};

constexpr KMO_OpenFlags operator|(KMO_OpenFlags a, KMO_OpenFlags b) {
  return KMO_OpenFlags(unsigned(a) | unsigned(b));
}
constexpr KMO_OpenFlags operator&(KMO_OpenFlags a, KMO_OpenFlags b) {
  return KMO_OpenFlags(unsigned(a) & unsigned(b));
}
constexpr KMO_OpenFlags& operator|=(KMO_OpenFlags& a, KMO_OpenFlags b) {
  return a = a | b;
}
// Whether `flags` has any of the bits of `bits`.
constexpr bool has(KMO_OpenFlags flags, KMO_OpenFlags bits) {
  return (flags & bits) != KMO_OpenFlags::None;
}

namespace open_flags {

// Bits of the cache's request word.
constexpr unsigned RedecodeRequest = 0x8000;
constexpr unsigned ModeLeftRequest = 0x40000;
constexpr unsigned ReloadRequest = 0x1000000;
constexpr unsigned RequestedIndexRequest = 0x2000000;
constexpr unsigned PendingPresetRequest = 0x4000000;
constexpr unsigned IndexStepRequest = 0x10000000;

// The cache's request word of a flag word; `modeLeft` when a special
// browse mode was left for this request.
constexpr unsigned cacheRequestWord(KMO_OpenFlags flags, bool modeLeft) {
  using F = KMO_OpenFlags;
  return (unsigned(flags & (F::Reload | F::RequestedIndex | F::PendingPreset)) << 14) |
         (unsigned(flags & F::IndexStep) << 15) | (modeLeft ? ModeLeftRequest : 0u);
}

// The direction the cache is given: a jump too far for prefetching and the
// start-up file count as no direction.
constexpr int cacheDirection(int dir) {
  return dir >= -1 ? dir : 0;
}

}  // namespace open_flags
