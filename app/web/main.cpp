// The ironlane page's program: the page calls main with options in the desktop command line's form
// (from its URL), and the game runs in the page's canvas until the page closes.
#include <string>
#include <vector>

#include "WebGame.h"

int main(int argc, char** argv) {
    return WebGame::Start(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
