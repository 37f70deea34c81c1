/*
 * Scans the kernel's status text for the resident size; a file that cannot be opened yields no
 * lines, hence -1.
 */
#include "engine/core/ProcessMemory.h"

#include <fstream>
#include <string>

namespace engine {

int64_t ProcessMemory::residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        try {
            // stoll skips the padding and stops before the unit.
            return std::stoll(line.substr(6));  // "VmRSS:    12345 kB"
        } catch (const std::exception&) {
            return -1;
        }
    }
    return -1;
}

}  // namespace engine
