#include "app/base/graphics_driver_pin.h"

#if defined(KMO_SANITIZE)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>
#endif

void kmo_keepGraphicsDriverMapped() {
#if defined(KMO_SANITIZE)
  // The Mesa drivers: "<name>_dri.so", and the gallium library newer
  // releases split off from them.
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        const char* name = info->dlpi_name;
        if (!name || !*name) return 0;
        const char* base = std::strrchr(name, '/');
        base = base ? base + 1 : name;
        const size_t length = std::strlen(base);
        const bool dri = length > 7 && std::strcmp(base + length - 7, "_dri.so") == 0;
        if (dri || std::strncmp(base, "libgallium", 10) == 0)
          static_cast<std::vector<std::string>*>(data)->push_back(name);
        return 0;
      },
      &drivers);
  // RTLD_NOLOAD loads nothing new: it marks the loaded object as never to be
  // unloaded. The handle stays open on purpose.
  for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}
