#include <dlfcn.h>

#include <array>

namespace {

// Mesa unloads its software driver when the last window closes; what the driver keeps for the
// process then shows up as leaks from an unknown module, which no suppression can name. Keeping the
// driver loaded lets the leak checker see (and the suppressions file name) everything.
[[maybe_unused]] const bool driverKept = [] {
    constexpr std::array<const char*, 3> candidates{"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                                    "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"};
    for (const char* path : candidates) {
        if (dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) return true;
    }
    return false;
}();

}  // namespace
