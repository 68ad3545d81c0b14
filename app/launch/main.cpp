// The program's launcher: starts the program's image beside it in this
// process, asking the allocator for huge pages where the system wants them
// asked for (app/launch/huge_page_start.h). It links no library of the
// program's, so that they are loaded and initialised once per start.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "app/launch/huge_page_start.h"

int main(int argc, char* argv[]) {
  (void)argc;
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    std::perror("Kelmora: the launcher's own path");
    return 127;
  }
  self[length] = '\0';
  const std::string image = kmo_programImagePath(self);
  kmo_launchProgramImage(image.c_str(), argv);
  std::fprintf(stderr, "Kelmora: cannot start %s: %s\n", image.c_str(), std::strerror(errno));
  return 127;
}
