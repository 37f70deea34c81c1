#pragma once
#include <cstdint>

namespace engine {

// The memory this process holds, as the system counts it (Linux: /proc/self/status).
class ProcessMemory {
public:
    // Resident set size in KiB (VmRSS), or -1 where the system does not tell.
    static int64_t residentKiB();
};

}  // namespace engine
