// Joysticks through SDL, with SDL's virtual joysticks standing in for pads:
// instance GUIDs stay the same from one listing to the next, two pads of one
// model differ, and the player slots open them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "input/input.h"
#include "platform/input_devices.h"
#include "platform/message_box.h"
#include "platform/start.h"

namespace {

class SdlJoysticks : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        PlatformOptions o;
        ASSERT_TRUE(PlatformStart(o));
        PlatformScriptAnswer(IDOK);
        // The test's own hold on SDL's joysticks keeps the virtual pads
        // attached while the input system is closed and opened again.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        ASSERT_TRUE(PlatformOpenInputSystem());
        SDL_JoystickType pad = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        if (SDL_JoystickAttachVirtual(pad, 2, 8, 0) < 0 ||
            SDL_JoystickAttachVirtual(pad, 2, 8, 0) < 0 ||
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_WHEEL, 1, 2, 0) < 0)
            GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    }
    void TearDown() override {
        ShutdownInput();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        PlatformStop();
    }
};

} // namespace

TEST_F(SdlJoysticks, InstanceGuidsAreStableAndDistinct) {
    std::vector<PlatformJoystickInfo> first, second;
    ASSERT_TRUE(PlatformListJoysticks(&first));
    ASSERT_TRUE(PlatformListJoysticks(&second));
    ASSERT_EQ(first.size(), 3u);
    std::set<std::string> distinct;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(PlatformGuidText(first[i].guid), PlatformGuidText(second[i].guid));
        EXPECT_FALSE(first[i].name.empty());
        distinct.insert(PlatformGuidText(first[i].guid));
    }
    EXPECT_EQ(distinct.size(), 3u);
    int handle = 0;
    EXPECT_EQ(PlatformOpenJoystick(first[0].guid, &handle), DEVICE_OK);
    EXPECT_EQ(PlatformOpenDeviceCount(), 1);
    PlatformCloseJoystick(handle);
    // The wheel has one axis: the game's X and Y range cannot be set.
    EXPECT_EQ(PlatformOpenJoystick(first[2].guid, &handle), DEVICE_RANGE_REFUSED);
    EXPECT_EQ(PlatformOpenDeviceCount(), 0);
}

TEST_F(SdlJoysticks, PlayerSlotsOpenThePadsTheConfigurationNames) {
    std::vector<PlatformJoystickInfo> pads;
    ASSERT_TRUE(PlatformListJoysticks(&pads));
    ASSERT_EQ(pads.size(), 3u);
    std::vector<uint8_t> block(4532, 0);
    const uint8_t hot[7] = {63, 65, 66, 64, 1, 62, 68};
    std::memcpy(&block[4380], hot, 7);
    std::memcpy(&block[4388], SysKeyboardGuid, 16);
    std::memcpy(&block[4388 + 16], pads[1].guid, 16);
    std::memcpy(&block[4388 + 32], pads[0].guid, 16);
    ASSERT_EQ(InitInput(block.data(), nullptr), 1);
    EXPECT_EQ(PlayerDeviceCount(), 2);
    // Keyboard and the two pads are offered; the wheel is not.
    EXPECT_EQ(InputDeviceList.size(), 3u);
}
