// The input devices on the headless platform: the player slots of the
// configuration with every outcome and message, the device list, the hot
// keys and the lost-keyboard rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "input/dik.h"
#include "input/input.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/input_devices.h"
#include "platform/message_box.h"
#include "platform/start.h"
#include "tests/support/support.h"

namespace {

// Both end bytes are set, so a copy or compare that stopped short of the 16 bytes would show up.
constexpr uint8_t PadA[16] = {0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA1};
constexpr uint8_t PadB[16] = {0xB2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xB2};
constexpr uint8_t Unknown[16] = {0xEE, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// None leaves a slot's bytes zero, while Missing writes a GUID that none of the virtual pads has.
enum Slot { None, Keyboard, A, B, Missing };

// An engine block naming a device per slot, with the default hot keys.
std::vector<uint8_t> Block(std::vector<Slot> slots) {
    // The seven hot keys start at offset 4380 and the slots at 4388, 16 bytes each, so slot 1 lies
    // at 4404. The 144 bytes after 4388 leave room for at most nine slots.
    std::vector<uint8_t> b(4532, 0);
    const uint8_t hot[7] = {63, 65, 66, 64, 1, 62, 68};
    std::memcpy(&b[4380], hot, 7);
    for (size_t i = 0; i < slots.size(); ++i) {
        const uint8_t* g = nullptr;
        switch (slots[i]) {
        case Keyboard:
            g = SysKeyboardGuid;
            break;
        case A:
            g = PadA;
            break;
        case B:
            g = PadB;
            break;
        case Missing:
            g = Unknown;
            break;
        case None:
            break;
        }
        if (g) std::memcpy(&b[4388 + 16 * i], g, 16);
    }
    return b;
}

// The two results belong to different moments: opens answers while the devices are being listed,
// opensLater when a player slot opens the pad. A pad can therefore be listed and still fail its
// slot.
PlatformVirtualJoystick Pad(const uint8_t* guid, const char* name,
                            PlatformDeviceResult opens = DEVICE_OK,
                            PlatformDeviceResult later = DEVICE_OK) {
    PlatformVirtualJoystick j;
    std::memcpy(j.guid, guid, 16);
    j.name = name;
    j.opens = opens;
    j.opensLater = later;
    return j;
}

// InitInput takes a plain function without a context argument, so the calls are collected in a
// global that SetUp empties for each test.
std::vector<int> HotKeyCalls;
int RecordHotKey(int index) {
    HotKeyCalls.push_back(index);
    return 1;
}

// Each test starts headless with an empty game directory and no virtual pads. Devices must be set
// before InitInput, which does the listing and opening.
class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        ASSERT_TRUE(PlatformStart(o));
        ASSERT_TRUE(SetGameDirectory(MakeTempDir()));
        PlatformSetVirtualDevices({});
        PlatformScriptAnswer(IDOK);
        HotKeyCalls.clear();
        // The message log is not emptied between tests, so its present length marks where this
        // test's boxes begin.
        firstMessage = PlatformMessageLog().size();
    }
    void TearDown() override {
        // Input is shut down while the platform still runs, so the device count can show a handle
        // left open by the test.
        ShutdownInput();
        EXPECT_EQ(PlatformOpenDeviceCount(), 0);
        // Scripted keys are released one by one so that a key held by one test is not carried into
        // the next.
        for (int k = 0; k < 256; ++k)
            PlatformScriptKey(k, false);
        PlatformStop();
    }
    // The texts (UTF-8) of the boxes shown since the test began.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        const auto& log = PlatformMessageLog();
        for (size_t i = firstMessage; i < log.size(); ++i)
            out.push_back(Utf8FromBig5(log[i].text));
        return out;
    }
    std::string LastCaption() { return PlatformMessageLog().back().caption; }
    // The keyboard is polled before the hot keys, so a key pressed since the last frame can fire
    // in this one.
    void Frame() {
        PollKeyboard();
        PollMouse();
        PollHotKeys();
    }
    size_t firstMessage = 0;
};

// Ends the list of boxes when the player slots give no usable result. A failure before that point,
// such as a missing input system, does not show it.
const std::string Rerun = "初使化失敗，請重新執行「裝置設定器」";

} // namespace

// The result follows the last slot that names a listed device: a failed pad in front of a working
// keyboard gives 1, the reverse order gives 0. The device count is of slots holding a working pad,
// so the keyboard adds nothing and one pad named twice counts as 2.
TEST_F(Input, PlayerSlotsFollowTheLastFoundSlot) {
    struct Case {
        const char* what;
        std::vector<Slot> slots;
        std::vector<PlatformVirtualJoystick> pads;
        int result;
        int playerDevices;
        std::vector<std::string> messages;
    } cases[] = {
        {"keyboard in slot 0", {Keyboard}, {}, 1, 0, {}},
        {"keyboard and a pad", {Keyboard, A}, {Pad(PadA, "A")}, 1, 1, {}},
        {"two pads", {A, None, B}, {Pad(PadA, "A"), Pad(PadB, "B")}, 1, 2, {}},
        {"a pad that is not plugged in stays out", {Keyboard, Missing}, {}, 1, 0, {}},
        {"no slot names a device", {None, Missing}, {Pad(PadA, "A")}, 0, 0, {Rerun}},
        {"the last found pad fails",
         {Keyboard, A},
         {Pad(PadA, "A", DEVICE_OK, DEVICE_CREATE_FAILED)},
         0,
         0,
         {Rerun}},
        {"a failed pad before a good slot",
         {A, Keyboard},
         {Pad(PadA, "A", DEVICE_OK, DEVICE_CREATE_FAILED)},
         1,
         0,
         {}},
        {"the same pad in two slots: taken by the first",
         {A, A},
         {Pad(PadA, "A", DEVICE_OK, DEVICE_OK)},
         1,
         2,
         {}},
        {"a pad refusing its level in the last slot",
         {Keyboard, A},
         {Pad(PadA, "A", DEVICE_OK, DEVICE_LEVEL_REFUSED)},
         0,
         0,
         {"無法設定共同等級", Rerun}},
        {"a pad refusing its format is not listed",
         {Keyboard, A},
         {Pad(PadA, "A", DEVICE_FORMAT_REFUSED)},
         1,
         0,
         {"無法設定裝置"}},
        {"a pad refusing its axes is left out silently",
         {A},
         {Pad(PadA, "A", DEVICE_RANGE_REFUSED)},
         0,
         0,
         {Rerun}},
    };
    for (const Case& c : cases) {
        PlatformVirtualDevices d;
        d.joysticks = c.pads;
        PlatformSetVirtualDevices(d);
        // Moving the mark for each case keeps the boxes of earlier cases out of Messages().
        firstMessage = PlatformMessageLog().size();
        std::vector<uint8_t> block = Block(c.slots);
        EXPECT_EQ(InitInput(block.data(), RecordHotKey), c.result) << c.what;
        EXPECT_EQ(PlayerDeviceCount(), c.playerDevices) << c.what;
        EXPECT_EQ(Messages(), c.messages) << c.what;
        // The keyboard serves KeyState whether or not a slot has it.
        if (c.result) {
            EXPECT_TRUE(KeyboardPresent()) << c.what;
        }
        // Needed after each case, including those where InitInput returned 0, so that the next one
        // starts with no device open.
        ShutdownInput();
        EXPECT_EQ(PlatformOpenDeviceCount(), 0) << c.what;
    }
}

TEST_F(Input, DeviceListHasTheKeyboardLastAndTheOpenablePads) {
    PlatformVirtualDevices d;
    // Pad B fails while the devices are listed, so it does not get into the list at all.
    d.joysticks = {Pad(PadA, "Pad A"), Pad(PadB, "Pad B", DEVICE_CREATE_FAILED)};
    PlatformSetVirtualDevices(d);
    std::vector<uint8_t> block = Block({Keyboard});
    // The hot key callback may be null when a test has no use for it.
    ASSERT_EQ(InitInput(block.data(), nullptr), 1);
    ASSERT_EQ(InputDeviceList.size(), 2u);
    EXPECT_EQ(0, std::memcmp(InputDeviceList.front().instanceGuid, PadA, 16));
    EXPECT_EQ(InputDeviceList.front().instanceName, "Pad A");
    EXPECT_EQ(0, std::memcmp(InputDeviceList.back().instanceGuid, SysKeyboardGuid, 16));
    EXPECT_EQ(InputDeviceList.back().instanceName, B5("鍵盤"));
    EXPECT_EQ(PlatformGuidText(SysKeyboardGuid), "{6F1D2B61-D5A0-11CF-BFC7-444553540000}");
}

TEST_F(Input, DeviceFailuresShowTheirMessages) {
    struct Case {
        const char* what;
        PlatformVirtualDevices devices;
        int result;
        std::vector<std::string> messages;
        bool keyboard, mouse;
    };
    PlatformVirtualDevices noSystem;
    // Nothing can be opened without the input system, so setup ends before the slots, the keyboard
    // and the mouse.
    noSystem.inputSystem = false;
    PlatformVirtualDevices listing;
    // A failed listing costs a message but not the keyboard, which slot 0 still finds, so the
    // result stays 1.
    listing.listingFails = true;
    PlatformVirtualDevices keyboardLater;
    // The keyboard passes the listing, so slot 0 counts as found and the result is 1, yet the
    // later open for KeyState fails and the keyboard is reported absent.
    keyboardLater.keyboardLater = DEVICE_LEVEL_REFUSED;
    PlatformVirtualDevices noKeyboard;
    // Both opens fail, which is why the format message is expected twice. With no keyboard listed,
    // slot 0 finds nothing, and setup stops before it reaches the mouse.
    noKeyboard.keyboard = noKeyboard.keyboardLater = DEVICE_FORMAT_REFUSED;
    PlatformVirtualDevices noMouse;
    // A missing mouse is reported but does not make InitInput fail.
    noMouse.mouse = DEVICE_CREATE_FAILED;
    Case cases[] = {
        {"no input system",
         noSystem,
         0,
         {"無法建立Direct Input主物件", "無法建立輸入裝置"},
         false,
         false},
        {"listing fails", listing, 1, {"無法列舉裝制"}, true, true},
        {"keyboard refused after listing",
         keyboardLater,
         1,
         {"無法設定鍵盤共同等級", "無法建立Direct Input 鍵盤物件", "鍵盤功能全部停止使用"},
         false,
         true},
        {"no keyboard at all",
         noKeyboard,
         0,
         {"無法設定鍵盤資料輸入格式", "無法設定鍵盤資料輸入格式", "無法建立Direct Input 鍵盤物件",
          "鍵盤功能全部停止使用", Rerun},
         false,
         false},
        {"no mouse", noMouse, 1, {"無法建立滑鼠裝置"}, true, false},
    };
    for (const Case& c : cases) {
        PlatformSetVirtualDevices(c.devices);
        firstMessage = PlatformMessageLog().size();
        std::vector<uint8_t> block = Block({Keyboard});
        EXPECT_EQ(InitInput(block.data(), nullptr), c.result) << c.what;
        EXPECT_EQ(Messages(), c.messages) << c.what;
        EXPECT_EQ(KeyboardPresent(), c.keyboard) << c.what;
        EXPECT_EQ(MousePresent(), c.mouse) << c.what;
        ShutdownInput();
    }
    // The mouse's boxes carry the configurator's caption.
    EXPECT_EQ(LastCaption(), "Torvex 4P (v2.01)");
}

TEST_F(Input, WithoutKeyboardKeysStayUpAndNoHotKeyFires) {
    PlatformVirtualDevices d;
    d.keyboardLater = DEVICE_CREATE_FAILED;
    PlatformSetVirtualDevices(d);
    std::vector<uint8_t> block = Block({Keyboard});
    ASSERT_EQ(InitInput(block.data(), RecordHotKey), 1);
    // Esc is hot key 4 in the default block, so a working keyboard would fire it in this frame.
    PlatformScriptKey(DIK_ESCAPE, true);
    PlatformScriptKey(DIK_A, true);
    Frame();
    EXPECT_EQ(KeyState[DIK_A], 0);
    EXPECT_TRUE(HotKeyCalls.empty());
}

TEST_F(Input, HotKeysFireOncePerPressAndTheLowerOfTwoOnOneKey) {
    std::vector<uint8_t> block = Block({Keyboard});
    // Hot keys 1 and 3 both on Q; 0 on F5.
    const uint8_t hot[7] = {DIK_F5, DIK_Q, DIK_F8, DIK_Q, DIK_ESCAPE, DIK_F4, DIK_F10};
    // The hot keys have to be replaced before InitInput, which copies them from the block into
    // HotKeys.
    std::memcpy(&block[4380], hot, 7);
    ASSERT_EQ(InitInput(block.data(), RecordHotKey), 1);
    EXPECT_EQ(HotKeys[1], DIK_Q);
    PlatformScriptKey(DIK_Q, true);
    PlatformScriptKey(DIK_F5, true);
    for (int i = 0; i < 5; ++i)
        Frame();
    // Five frames with both keys down give one call each, in hot key order, although Q was pressed
    // first. Hot key 3 stays silent because 1 comes before it on the same key.
    EXPECT_EQ(HotKeyCalls, (std::vector<int>{0, 1}));
    PlatformScriptKey(DIK_F5, false);
    // The frame with F5 up is needed to arm it again; without it the second press would look like
    // the key still being held.
    Frame();
    PlatformScriptKey(DIK_F5, true);
    Frame();
    // Q was held down all the while, so hot key 1 does not fire again.
    EXPECT_EQ(HotKeyCalls, (std::vector<int>{0, 1, 0}));
}

TEST_F(Input, ALostKeyboardReadsAllUpForOneFrame) {
    std::vector<uint8_t> block = Block({Keyboard});
    ASSERT_EQ(InitInput(block.data(), RecordHotKey), 1);
    PlatformScriptKey(DIK_ESCAPE, true);
    PlatformScriptKey(DIK_K, true);
    Frame();
    EXPECT_EQ(KeyState[DIK_K], 0x80);
    // The loss lasts for one poll and the scripted keys stay down, so K returns to 0x80 in the
    // second frame without being pressed anew.
    PlatformScriptKeyboardLost();
    Frame();
    EXPECT_EQ(KeyState[DIK_K], 0);
    Frame();
    EXPECT_EQ(KeyState[DIK_K], 0x80);
    // The held Esc counts as a new press after the lost frame.
    EXPECT_EQ(HotKeyCalls, (std::vector<int>{4, 4}));
}

TEST_F(Input, AClickLastsOneFrameWhileTheButtonIsHeld) {
    std::vector<uint8_t> block = Block({Keyboard});
    ASSERT_EQ(InitInput(block.data(), nullptr), 1);
    std::vector<int> clicks, downs;
    // A click is the step from up to down: frames 1 and 5 give 1, frames 2 and 3 give 0 because
    // the button was already down, and the release in frame 4 lets frame 5 count again.
    const bool pattern[] = {true, true, true, false, true, false};
    for (bool down : pattern) {
        PlatformScriptMouse(100, 200);
        // Button 1 is the one behind MouseRightDown and MouseRightClick.
        PlatformScriptButton(1, down);
        Frame();
        clicks.push_back(MouseRightClick);
        downs.push_back(MouseRightDown);
    }
    EXPECT_EQ(clicks, (std::vector<int>{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(downs, (std::vector<int>{1, 1, 1, 0, 1, 0}));
    EXPECT_EQ(MousePos.x, 100);
    EXPECT_EQ(MousePos.y, 200);
}

TEST(Dik, NamesCoverTheKeysTheConfiguratorOffers) {
    EXPECT_STREQ(DikName(DIK_F5), "F5");
    EXPECT_STREQ(DikName(DIK_ESCAPE), "Esc");
    EXPECT_STREQ(DikName(0xC8), "Up");
    // A code without a name gives null, not an empty text, so callers have to test the pointer
    // before they print it.
    EXPECT_EQ(DikName(0), nullptr);
    EXPECT_EQ(DikName(0xFF), nullptr);
    for (const char* script : {"A", "Z", "0", "9", "F1", "F12", "ESC", "LSHIFT", "SPACE"})
        EXPECT_NE(DikName(DikFromName(script)), nullptr) << script;
}
