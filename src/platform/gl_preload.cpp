#include "platform/gl_preload.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

// The same flags Mesa's driver loader uses, so its later dlopen finds the library ready.
constexpr int kLoadFlags = RTLD_NOW | RTLD_GLOBAL;

void preload()
{
    // What SDL loads for an X11 GL window, then the vendor library it picks for Mesa.
    dlopen("libGL.so.1", kLoadFlags);
    void* vendor = dlopen("libGLX_mesa.so.0", kLoadFlags);
    if (vendor == nullptr)
        return;
    // The software rasteriser with its code generator is by far the largest part; it sits in
    // dri/ beside the vendor library unless the user points Mesa elsewhere.
    if (std::getenv("LIBGL_DRIVERS_PATH") != nullptr)
        return;
    char origin[4096];
    if (dlinfo(vendor, RTLD_DI_ORIGIN, origin) != 0)
        return;
    dlopen((std::string(origin) + "/dri/swrast_dri.so").c_str(), kLoadFlags);
}

}  // namespace

void startGlPreload()
{
    std::thread(preload).detach();
}
