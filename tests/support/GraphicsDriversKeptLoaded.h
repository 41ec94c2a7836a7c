#pragma once

#include <cstring>

#include <dlfcn.h>
#include <link.h>

// The display's GL driver leaks a little and is unloaded with the display, before the
// leak check at the exit, which then cannot tell whose the leak is. Kept loaded, what it
// leaks carries its name, which the suppressions list. Call it before the application goes.
inline void keepGraphicsDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
