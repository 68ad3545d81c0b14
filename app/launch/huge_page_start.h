#pragma once
// Large blocks from the C library's allocator (the GL driver's textures,
// Qt's images, decoding buffers) backed by 2 MB pages. On a system that
// gives huge pages only to memory that asks for them, the allocator asks
// only when its tunable is set, and a tunable is read once, when the
// process starts. So the program's image is started, in the same process,
// with the tunable added (by the launcher, or by the image itself when it
// was started directly), and then puts the environment back as it found
// it, so that programs it starts inherit nothing. A first touch of a
// new 2 MB page costs about as much as one of a 4 KB page: the first
// picture's textures are made that many times faster.
#include <string>

// What the start does with the system's setting of transparent huge pages
// (the text of its "enabled" file: "always [madvise] never"), the
// allocator's tunables in the environment and the mark the restart leaves
// (null when unset).
enum class huge_page_start_t {
  Run,       // start as it is
  Restart,   // start the program's image again with the tunable added
  Restored,  // the restarted image: put the environment back, then start
};
huge_page_start_t kmo_hugePageStart(const char* thpMode, const char* tunables, const char* mark);

// Whether this build's allocator reads the huge-page tunable at all: not
// before C library 2.35, and not in sanitised builds, which replace the
// allocator. Where it does not, the start never restarts.
bool kmo_allocatorReadsHugePageTunable();

// The tunables text with the allocator's huge-page tunable added.
std::string kmo_tunablesWithHugePages(const char* tunables);

// Does what kmo_hugePageStart() decides for this process; returns only
// when the program starts as it is (also when the restart fails). `argv`
// is the entry point's, ending with a null pointer.
void kmo_startWithHugePages(char* argv[]);

// The program is started through a small launcher that loads no library
// of the program's: restarting the program's own image would load and
// initialise every library twice. The launcher decides as above and starts
// the program's image in its place, with the tunable added and the mark
// left for it where the decision is Restart (the image then finds itself
// Restored), with the environment as given otherwise.

// The program's image beside the launcher at `launcherPath`.
std::string kmo_programImagePath(const std::string& launcherPath);

// Starts `image` in this process with `argv` as above; returns only when
// it could not be started.
void kmo_launchProgramImage(const char* image, char* argv[]);

// Gives this process the program's name (as the system lists it), also
// when its image file is named otherwise.
void kmo_nameProgramProcess();
