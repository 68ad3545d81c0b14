#pragma once
// The prefetch direction of a file opened from a thumbnail view, from how
// far it lies from the file shown now: a step of one or two rows prefetches
// on in that direction, a short jump prefetches around the file, and a jump
// beyond the prefetch reach is a random walk that turns prefetch off.
class KMO_SettingsPort;

// The direction that switches prefetch off.
constexpr int KMO_RANDOM_WALK_DIRECTION = -2;

// How many rows the prefetch reaches: "ParallelPrefetchGeneric", extended by
// the prefetch streak up to "ParallelPrefetchGenericExtendTo" when
// "ParallelPrefetchGenericExtendEnable" is on.
int thumbPrefetchReach(KMO_SettingsPort& settings, int prefetchStreak);

// The direction for opening `newRow` while `currentRow` is shown; 0 when
// either row is unknown (negative).
int thumbOpenDirection(int currentRow, int newRow, int reach);

// How long a file chosen in a thumbnail view waits before it opens, from
// "FilmstripFileOpenDelay": 10 to 500 ms, so that fast key repeat starts one
// decode, not one per step.
int thumbOpenDelayMs(int setting);
