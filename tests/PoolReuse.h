#pragma once
// Whether pools hand a despawned object out again. The sanitizer build frees it at despawn instead
// and makes a new one at the next spawn, so AddressSanitizer sees code that keeps using it; only
// checks of which object comes back depend on this.

namespace testsupport {

#if defined(IRONLANE_POOL_PLAIN_NEW)
inline constexpr bool kPoolsReuse = false;
#else
inline constexpr bool kPoolsReuse = true;
#endif

}  // namespace testsupport
