#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A one-line complaint about how the app was started: a bad option, an unreadable file, a
// malformed input script. main() prints it and exits with code 2.
class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
