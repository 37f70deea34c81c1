// std::to_chars for a float, which the browser build's libc++ lacks (see web/include/charconv):
// the shortest "%g" text, from 1 to 9 significant digits, that reads back as the same float. Of
// the texts of that length it is the nearest to the float, as the standard's own is.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

to_chars_result to_chars(char* first, char* last, float value) {
    char buf[48];
    int n = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, size_t(n));
    return {first + n, errc{}};
}

}  // namespace std
