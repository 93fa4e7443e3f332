/*
 * Holds the one display size of the process, starting at the defaults. SetSize clamps and stores a
 * new size, then raises Resized.
 */
#include "engine/scene/Screen.h"

#include <algorithm>

namespace engine {

namespace {
struct ScreenSize {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
};

ScreenSize& Current() {
    static ScreenSize size;
    return size;
}
}  // namespace

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }

void Screen::SetSize(int width, int height) {
    ScreenSize& size = Current();
    const int newWidth = std::max(1, width);
    const int newHeight = std::max(1, height);
    // Compared after clamping, so 0 x 0 on a 1 x 1 screen raises nothing.
    if (size.width == newWidth && size.height == newHeight) return;
    size.width = newWidth;
    size.height = newHeight;
    // Comes last, so listeners read the new size.
    Resized().Raise();
}

Event<>& Screen::Resized() {
    static Event<> resized;
    return resized;
}

}  // namespace engine
