#pragma once
// Pauses the leak checker of a sanitizer build for the allocations made while one lives; in other
// builds it does nothing. For a system library's own start-up, whose few leaked bytes the checker
// cannot tell from our calls into the library.
#if defined(__SANITIZE_ADDRESS__)
#define IRONLANE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IRONLANE_LEAK_CHECKED 1
#endif
#endif

#ifdef IRONLANE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

class LeakCheckPause {
public:
#ifdef IRONLANE_LEAK_CHECKED
    LeakCheckPause() {
        __lsan_disable();
    }
    ~LeakCheckPause() {
        __lsan_enable();
    }
#else
    // Written out, not defaulted: a trivial constructor would make every pause an unused variable.
    LeakCheckPause() {}  // NOLINT(modernize-use-equals-default)
#endif
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

}  // namespace testsupport
