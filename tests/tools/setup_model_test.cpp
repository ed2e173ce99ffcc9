// The configurator's choices, without its window.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "config/engine_config.h"
#include "config/port_settings.h"
#include "input/dik.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/input_devices.h"
#include "tests/support/support.h"
#include "tools/setup/model.h"

namespace {

std::vector<SetupDevice> Found() {
    // As InputDeviceList has them: newest first, the keyboard last.
    SetupDevice pad, keyboard;
    pad.guid[0] = 0x77;
    pad.name = "Pad";
    std::memcpy(keyboard.guid, SysKeyboardGuid, 16);
    keyboard.name = B5("鍵盤");
    return {pad, keyboard};
}

const uint8_t* Block(const SetupState& s) {
    return &s.config[ConfigEngineBlockOffset];
}

} // namespace

TEST(SetupModel, ClicksStepThroughTheChoicesAndKeysFillHotKeys) {
    SetupState s;
    SetupLoad(&s, {}, Found());
    EXPECT_EQ(s.config, DefaultEngineConfig());
    ASSERT_EQ(s.devices.size(), 3u);
    EXPECT_EQ(SetupRowValue(s, RowSlot0), B5("鍵盤"));
    EXPECT_EQ(SetupRowValue(s, RowSlot0 + 1), B5("無"));
    // Slot 1: none -> keyboard -> pad -> none; the right button goes back.
    SetupClickRow(&s, RowSlot0 + 1, 1);
    EXPECT_EQ(SetupRowValue(s, RowSlot0 + 1), B5("鍵盤"));
    SetupClickRow(&s, RowSlot0 + 1, 1);
    EXPECT_EQ(SetupRowValue(s, RowSlot0 + 1), "Pad");
    EXPECT_EQ(Block(s)[BlockSlotGuidsOffset + 16], 0x77);
    SetupClickRow(&s, RowSlot0 + 1, -1);
    SetupClickRow(&s, RowSlot0 + 1, -1);
    EXPECT_EQ(SetupSlotDevice(s, 1), 0);
    // Mode 0 -> 1 -> 2 -> 0, back to 2.
    for (int32_t expected : {1, 2, 0}) {
        SetupClickRow(&s, RowDisplay, 1);
        EXPECT_EQ(ConfigInt(Block(s) + BlockDisplayModeOffset), expected);
    }
    SetupClickRow(&s, RowDisplay, -1);
    EXPECT_EQ(ConfigInt(Block(s) + BlockDisplayModeOffset), 2);
    SetupClickRow(&s, RowMusic, 1);
    EXPECT_EQ(ConfigInt(Block(s) + BlockMusicOffset), 0);
    EXPECT_EQ(SetupRowValue(s, RowMusic), B5("關"));
    // A key only counts while a hot key waits; Esc is a key like the others.
    SetupPressKey(&s, DIK_Q);
    EXPECT_EQ(Block(s)[BlockHotKeysOffset + 2], DIK_F8);
    SetupClickRow(&s, RowHotKey0 + 2, 1);
    EXPECT_EQ(s.waitingHotKey, 2);
    SetupPressKey(&s, 0xFF); // no key has it: still waiting
    EXPECT_EQ(s.waitingHotKey, 2);
    SetupPressKey(&s, DIK_ESCAPE);
    EXPECT_EQ(Block(s)[BlockHotKeysOffset + 2], DIK_ESCAPE);
    EXPECT_EQ(s.waitingHotKey, -1);
    EXPECT_EQ(SetupRowValue(s, RowHotKey0 + 2), "Esc");
    SetupDefaults(&s);
    EXPECT_EQ(s.config, DefaultEngineConfig());
}

TEST(SetupModel, AnExistingFileKeepsWhatItChoseAndZeroesTheRest) {
    std::vector<uint8_t> file = DefaultEngineConfig();
    uint8_t* block = &file[ConfigEngineBlockOffset];
    file[ConfigDriverGuidOffset] = 0x11;
    file[ConfigDeviceDescOffset + 196] = 0x22;
    block[BlockButtonCountOffset] = 10;          // configurator-only: becomes zero
    block[BlockKeyboardKeysOffset] = 0x1E;       // configurator-only: becomes zero
    block[BlockSlotGuidsOffset + 16 * 3] = 0x99; // a pad not plugged in now
    block[BlockHotKeysOffset] = DIK_F9;
    SetConfigInt(block + BlockEffectsOffset, 0);
    SetupState s;
    SetupLoad(&s, file, Found());
    const uint8_t* b = Block(s);
    EXPECT_EQ(s.config[ConfigDriverGuidOffset], 0x11);
    EXPECT_EQ(s.config[ConfigDeviceDescOffset + 196], 0x22);
    EXPECT_EQ(b[BlockButtonCountOffset], 0);
    EXPECT_EQ(b[BlockKeyboardKeysOffset], 0);
    EXPECT_EQ(b[BlockHotKeysOffset], DIK_F9);
    EXPECT_EQ(ConfigInt(b + BlockEffectsOffset), 0);
    EXPECT_EQ(SetupSlotDevice(s, 3), -1);
    EXPECT_EQ(SetupRowValue(s, RowSlot0 + 3), B5("未連接的搖桿"));
    // Kept until the player picks another device for the slot.
    EXPECT_EQ(b[BlockSlotGuidsOffset + 16 * 3], 0x99);
    SetupClickRow(&s, RowSlot0 + 3, 1);
    EXPECT_EQ(SetupSlotDevice(s, 3), 0);
    // A file that is not valid is not used at all.
    file[0] = 'x';
    SetupLoad(&s, file, Found());
    EXPECT_EQ(s.config, DefaultEngineConfig());
}

TEST(SetupModel, ThePortsChoicesStepAndNeverTouchTheEngineFile) {
    SetupState s;
    SetupLoad(&s, {}, Found());
    std::vector<uint8_t> before = s.config;
    EXPECT_EQ(SetupRowValue(s, RowGamepadMouse), B5("關"));
    SetupClickRow(&s, RowGamepadMouse, 1);
    EXPECT_TRUE(s.gamepadMouse);
    EXPECT_EQ(SetupRowValue(s, RowGamepadMouse), B5("開"));
    // Fit, 1x, 2x, 3x and round again; the right button goes back.
    const char* scales[] = {"符合螢幕", "1倍", "2倍", "3倍", "符合螢幕"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(SetupRowValue(s, RowWindowScale), B5(scales[i])) << i;
        SetupClickRow(&s, RowWindowScale, 1);
    }
    EXPECT_EQ(s.windowScale, 1);
    SetupClickRow(&s, RowWindowScale, -1);
    EXPECT_EQ(s.windowScale, 0);
    SetupClickRow(&s, RowWindowScale, -1);
    EXPECT_EQ(s.windowScale, 3);
    EXPECT_EQ(s.config, before);
    SetupDefaults(&s);
    EXPECT_FALSE(s.gamepadMouse);
    EXPECT_EQ(s.windowScale, 0);
}

TEST(SetupModel, TheComfortsSwitchAndAHotKeyOnTheirKeyIsShown) {
    SetupState s;
    SetupLoad(&s, {}, Found());
    std::vector<uint8_t> before = s.config;
    struct Row {
        int row;
        bool SetupState::*on;
    } rows[] = {{RowHistory, &SetupState::history},
                {RowQuickSave, &SetupState::quickSave},
                {RowScreenshots, &SetupState::screenshots}};
    for (const Row& r : rows) {
        EXPECT_EQ(SetupRowValue(s, r.row), B5("開")) << r.row;
        SetupClickRow(&s, r.row, 1);
        EXPECT_FALSE(s.*r.on) << r.row;
        EXPECT_EQ(SetupRowValue(s, r.row), B5("關")) << r.row;
        SetupClickRow(&s, r.row, -1);
        EXPECT_TRUE(s.*r.on) << r.row;
    }
    // Auto-advance: the A key that starts off, on at the start, no key.
    const char* autos[] = {"A鍵切換，開始時關", "A鍵切換，開始時開", "關", "A鍵切換，開始時關"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SetupRowValue(s, RowAutoAdvance), B5(autos[i])) << i;
        SetupClickRow(&s, RowAutoAdvance, 1);
    }
    SetupClickRow(&s, RowAutoAdvance, -1);
    EXPECT_EQ(s.autoAdvance, 1);
    EXPECT_EQ(s.config, before) << "the comforts are not in system.tvx";
    // Hot key 2 on F3 and hot key 3 on A: those rows say the hot key keeps
    // the key; a switched-off comfort says nothing of it.
    s.config[ConfigEngineBlockOffset + BlockHotKeysOffset + 1] = DIK_F3;
    s.config[ConfigEngineBlockOffset + BlockHotKeysOffset + 2] = DIK_A;
    EXPECT_EQ(SetupRowValue(s, RowQuickSave),
              B5("開（") + std::string("F3") + B5("是熱鍵，不可用）"));
    EXPECT_EQ(SetupRowValue(s, RowAutoAdvance),
              B5("A鍵切換，開始時關（") + std::string("A") + B5("是熱鍵，不可用）"));
    EXPECT_EQ(SetupRowValue(s, RowScreenshots), B5("開"));
    SetupClickRow(&s, RowQuickSave, 1);
    EXPECT_EQ(SetupRowValue(s, RowQuickSave), B5("關"));
    // The hints: on, or off for the original's pictures.
    EXPECT_EQ(SetupRowValue(s, RowHints), B5("開"));
    SetupClickRow(&s, RowHints, 1);
    EXPECT_FALSE(s.hints);
    EXPECT_EQ(SetupRowValue(s, RowHints), B5("關（原作的畫面）"));
    SetupDefaults(&s);
    EXPECT_TRUE(s.history && s.quickSave && s.screenshots && s.hints);
    EXPECT_EQ(s.autoAdvance, 1);
}

TEST(SetupModel, TheVolumesSkippingAndTheOptionsKeyStepAndAreKeptInThePortsSettings) {
    SetupState s;
    SetupLoad(&s, {}, Found());
    std::vector<uint8_t> before = s.config;
    // A volume steps by 10 and goes round; the right button goes back.
    EXPECT_EQ(SetupRowValue(s, RowMusicVolume), "100");
    SetupClickRow(&s, RowMusicVolume, -1);
    EXPECT_EQ(SetupRowValue(s, RowMusicVolume), "90");
    SetupClickRow(&s, RowMusicVolume, 1);
    SetupClickRow(&s, RowMusicVolume, 1);
    EXPECT_EQ(s.musicVolume, 0);
    SetupClickRow(&s, RowVideoVolume, -1);
    EXPECT_EQ(s.videoVolume, 90);
    EXPECT_EQ(s.effectsVolume, 100);
    EXPECT_EQ(SetupRowValue(s, RowMusic), B5("開")) << "the switch is apart from the volume";
    // Skipping: the pages read, every page, off, and round.
    const char* skips[] = {"只略過讀過的", "也略過沒讀過的", "關", "只略過讀過的"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SetupRowValue(s, RowSkip), B5(skips[i])) << i;
        SetupClickRow(&s, RowSkip, 1);
    }
    // The options page's key waits for a key, as a hot key does; a hot key
    // there keeps it from the page.
    EXPECT_EQ(SetupRowValue(s, RowOptionsKey), "F1");
    SetupClickRow(&s, RowOptionsKey, 1);
    EXPECT_EQ(SetupRowValue(s, RowOptionsKey), B5("請按一個鍵…"));
    SetupPressKey(&s, DIK_F9);
    EXPECT_EQ(SetupRowValue(s, RowOptionsKey), "F9");
    EXPECT_EQ(s.waitingHotKey, -1);
    s.config[ConfigEngineBlockOffset + BlockHotKeysOffset] = DIK_F9;
    EXPECT_EQ(SetupRowValue(s, RowOptionsKey),
              std::string("F9") + B5("（") + "F9" + B5("是熱鍵，不可用）"));
    s.config[ConfigEngineBlockOffset + BlockHotKeysOffset] =
        before[ConfigEngineBlockOffset + BlockHotKeysOffset];
    EXPECT_EQ(s.config, before) << "none of them is in system.tvx";
    SetupDefaults(&s);
    EXPECT_EQ(s.musicVolume + s.effectsVolume + s.videoVolume, 300);
    EXPECT_EQ(s.skip, 1);
    EXPECT_EQ(s.optionsKey, DIK_F1);
    EXPECT_EQ(DikFromKeyName("F9"), DIK_F9);
    EXPECT_EQ(DikFromKeyName("Left Ctrl"), DIK_LCONTROL);
    EXPECT_EQ(DikFromKeyName("no such key"), 0);
}

TEST(SetupModel, TheLanguageRowOffersTheGamesLanguagesAndIsKeptInTheSettings) {
    std::string game = MakeTempDir();
    // The settings go into a per-game folder of the scratch folder's own,
    // for this test only.
    ScopedEnvironment dataHome("XDG_DATA_HOME", (game + "/data").c_str());
    std::filesystem::create_directories(game + "/lang/en");
    WriteTextFile(game + "/lang/en/game.mo", "");
    std::filesystem::create_directories(game + "/lang/fr"); // no catalogue: not offered
    ASSERT_TRUE(SetGameDirectory(game));
    SetupState s;
    SetupLoad(&s, {}, Found());
    SetupLoadPort(&s);
    EXPECT_EQ(s.languages, (std::vector<std::string>{"", "en", "zh_CN"}));
    const char* shown[] = {"遊戲原文", "English (en)", "簡體中文 (zh_CN)", "遊戲原文"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SetupRowValue(s, RowLanguage), B5(shown[i])) << i;
        SetupClickRow(&s, RowLanguage, 1);
    }
    SetupClickRow(&s, RowLanguage, -1);
    EXPECT_EQ(s.language, "");
    SetupClickRow(&s, RowLanguage, -1);
    EXPECT_EQ(s.language, "zh_CN");
    EXPECT_EQ(SetupRowLabel(RowLanguage), B5("語言"));
    SetupClickRow(&s, RowHints, 1);
    ASSERT_TRUE(SetupSavePort(s));
    EXPECT_EQ(PortSetting("language"), "zh_CN");
    EXPECT_EQ(PortSetting("hints"), "0") << "the hints' row is kept beside it";
    // A language kept that the folder no longer has stays offered.
    SetPortSetting("language", "de");
    SetupLoadPort(&s);
    EXPECT_EQ(s.language, "de");
    EXPECT_EQ(SetupRowValue(s, RowLanguage), "de");
}
