#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/Window.h"

namespace {

// Sets the display variables for one test and puts the machine's back afterwards.
class DisplayCheck : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// SDL would fall back to a driver that opens windows nobody sees; a player (or a test) must hear
// that the display is missing instead.
TEST_F(DisplayCheck, ADisplayThatDoesNotAnswerIsMissingRatherThanAnInvisibleWindow) {
    Set("DISPLAY", ":4093");  // no server listens there
    Set("WAYLAND_DISPLAY", nullptr);
    Set("SDL_VIDEODRIVER", nullptr);
    std::string why;
    EXPECT_FALSE(render::Window::DisplayAvailable(why));
    EXPECT_NE(why.find("no display"), std::string::npos) << why;
}

TEST_F(DisplayCheck, AnInvisibleDriverAskedForByNameIsTaken) {
    Set("SDL_VIDEODRIVER", "offscreen");
    std::string why;
    EXPECT_TRUE(render::Window::DisplayAvailable(why)) << why;
}

}  // namespace
