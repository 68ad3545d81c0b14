#pragma once
// Bits of the flag word (KMO_FC_REFRESHFLAGS) that the file-name cache sets
// or reads. Requesters may pass further bits, which travel unchanged.
namespace fc_flags {

constexpr unsigned Explicit = 0x1;            // never suppressed as unchanged
constexpr unsigned Periodic = 0x4;            // timeline, soft refresh, forced clear
constexpr unsigned FolderRenamed = 0x10;      // re-read and watch the renamed folder
constexpr unsigned FolderOpened = 0x20;       // opened on request; every fixed list
constexpr unsigned FolderQuery = 0x40;
constexpr unsigned OpenOption0 = 0x80;
constexpr unsigned OpenOption1 = 0x100;
constexpr unsigned Target = 0x200;            // a requested file travels with the list
constexpr unsigned Forward = 0x400;
constexpr unsigned Backward = 0x800;
constexpr unsigned OneEntry = 0x1000;         // only the target's row; keep your own list
constexpr unsigned DropLockStates = 0x2000;
constexpr unsigned SubfolderList = 0x10000;
constexpr unsigned FixedList = 0x20000;
constexpr unsigned Bypass = 0x40000;          // do not answer from the held list
constexpr unsigned NewList = 0x80000;         // another folder or list
constexpr unsigned Hotfolder = 0x100000;
constexpr unsigned FastPath = 0x200000;       // answered by fastLookup
constexpr unsigned RenameDelivery = 0x400000;

// The direction bits of a file request: 0x600 forward, 0xA00 backward,
// 0x200 none.
constexpr unsigned directionBits(int dir) {
  return dir > 0 ? (Target | Forward) : dir < 0 ? (Target | Backward) : Target;
}

// The mode bits of a held list's browsing mode.
constexpr unsigned modeBits(int cacheMode) {
  return cacheMode == 1 ? SubfolderList : cacheMode == 2 ? FixedList : 0u;
}

}  // namespace fc_flags
