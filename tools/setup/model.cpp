// model.cpp: the configurator's choices.
#include "tools/setup/model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "config/engine_config.h"
#include "config/port_settings.h"
#include "input/dik.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/input_devices.h"

namespace {

// The display modes offered, in the order a click steps through them.
constexpr int32_t Modes[] = {0, 1, 2};

// The pointer leads into config's own bytes. Assigning config anew, as SetupDefaults does, can
// move them, so take the pointer after such a call, as SetupLoad does.
uint8_t* Block(SetupState* s) {
    return &s->config[ConfigEngineBlockOffset];
}
const uint8_t* Block(const SetupState& s) {
    return &s.config[ConfigEngineBlockOffset];
}

// A row that is neither the music nor the effects volume falls through to the video volume, so
// callers test the row first.
int* VolumeOf(SetupState* s, int row) {
    return row == RowMusicVolume     ? &s->musicVolume
           : row == RowEffectsVolume ? &s->effectsVolume
                                     : &s->videoVolume;
}
int VolumeOf(const SetupState& s, int row) {
    // The const is cast away to share the choice of row above; the value is just read.
    return *VolumeOf(const_cast<SetupState*>(&s), row);
}

// A volume of the settings file held to 0..100 in steps of 10.
int KeptVolume(const char* key) {
    // Rounds to the nearest ten before clamping: 44 becomes 40, 45 becomes 50, and 250 ends at
    // 100. SetupClickRow moves in tens and counts on such values.
    int v = (PortSettingInt(key, 100) + 5) / 10 * 10;
    return v < 0 ? 0 : v > 100 ? 100 : v;
}

// Slots lie one after the other, 16 bytes each: slot 3 starts 48 bytes into the list.
uint8_t* SlotGuid(SetupState* s, int slot) {
    return Block(s) + BlockSlotGuidsOffset + 16 * slot;
}

// "開" or "關" (or the given words); a comfort switched on whose key is one
// of the hot keys says that the hot key keeps it.
std::string ComfortValue(const SetupState& state, int row, bool on, const char* words = nullptr) {
    std::string value = OwnText(words ? words : on ? OwnTextMark("開") : OwnTextMark("關"));
    // A comfort that is off claims no key, so there is no clash to report.
    if (!on) return value;
    std::vector<int> keys;
    // These keys repeat the ones named in SetupRowLabel's texts, so a change has to be made in
    // both places. The options key is the player's choice and comes from the state.
    if (row == RowHistory) keys = {DIK_PRIOR};
    if (row == RowQuickSave) keys = {DIK_F2, DIK_F3};
    if (row == RowScreenshots) keys = {DIK_F12};
    if (row == RowAutoAdvance) keys = {DIK_A};
    if (row == RowSkip) keys = {DIK_LCONTROL, DIK_S};
    if (row == RowOptionsKey) keys = {state.optionsKey};
    if (row == RowTurnPage) keys = {DIK_SPACE, DIK_RETURN};
    const uint8_t* hot = Block(state) + BlockHotKeysOffset;
    // Each key is looked up among the seven one-byte hot keys and adds its own note: with F2 and
    // F3 both taken, the quick save row shows two.
    for (int key : keys)
        if (std::memchr(hot, key, 7)) {
            char taken[160];
            std::snprintf(taken, sizeof taken, OwnText("（%s是熱鍵，不可用）"), DikName(key));
            value += taken;
        }
    return value;
}

} // namespace

// Builds the device list, resets the choices and then takes the engine's fields from existing if
// it is valid. The reset covers the port's choices as well, so SetupLoadPort has to run after this
// or its values are lost.
void SetupLoad(SetupState* state, const std::vector<uint8_t>& existing,
               const std::vector<SetupDevice>& found) {
    state->devices.clear();
    // The "none" entry must stay at index 0: SetupClickRow falls back to it and SetupRowValue
    // tests for it.
    SetupDevice none;
    none.name = B5("無");
    state->devices.push_back(none);
    // The keyboard first, then the joysticks in the order they were found.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        state->devices.push_back(*it);
    // The defaults go in first, so that a missing or invalid file still leaves a complete
    // configuration.
    SetupDefaults(state);
    if (!EngineConfigValid(existing.data(), existing.size())) return;
    // One copy takes the 16-byte driver GUID and the device description right behind it. Whatever
    // is not copied here or below keeps its default, the magic and version included.
    std::memcpy(&state->config[ConfigDriverGuidOffset], &existing[ConfigDriverGuidOffset],
                16 + ConfigDeviceDescSize);
    const uint8_t* from = &existing[ConfigEngineBlockOffset];
    uint8_t* to = Block(state);
    std::memcpy(to + BlockHotKeysOffset, from + BlockHotKeysOffset, 7);
    // Four slots of 16 bytes. The GUID of a device that is not plugged in now is kept too, and
    // stays until its row is clicked.
    std::memcpy(to + BlockSlotGuidsOffset, from + BlockSlotGuidsOffset, 64);
    for (size_t field : {BlockDisplayModeOffset, BlockMusicOffset, BlockEffectsOffset})
        std::memcpy(to + field, from + field, 4);
}

// Resets the choices but leaves the lists of devices and languages alone, since those tell what is
// available, not what was chosen.
void SetupDefaults(SetupState* state) {
    state->config = DefaultEngineConfig();
    // -1 means that no hot key row waits for a key; otherwise this is the hot key's index, 0 to 6.
    state->waitingHotKey = -1;
    state->gamepadMouse = false;
    state->windowScale = 0;
    state->history = true;
    state->quickSave = true;
    state->screenshots = true;
    // 0 is off; with 1 the key switches it and it starts off, with 2 it starts on. For skip, 0 is
    // off, 1 skips read text and 2 unread text as well.
    state->autoAdvance = 1;
    state->skip = 1;
    state->optionsKey = DIK_F1;
    state->waitingOptionsKey = false;
    state->musicVolume = state->effectsVolume = state->videoVolume = 100;
    state->turnPageAnywhere = true;
    state->hints = true;
    state->language.clear();
}

// The fallbacks given here are the values SetupDefaults sets, so change the two together.
void SetupLoadPort(SetupState* state) {
    state->gamepadMouse = PortSettingInt("gamepad-mouse", 0) != 0;
    int scale = PortSettingInt("window-scale", 0);
    // Anything outside 1 to 3 becomes 0, fit to the screen; SetupClickRow steps through just these
    // four values.
    state->windowScale = scale >= 1 && scale <= 3 ? scale : 0;
    state->history = PortSettingInt("history", 1) != 0;
    state->quickSave = PortSettingInt("quick-save", 1) != 0;
    state->screenshots = PortSettingInt("screenshots", 1) != 0;
    // Two settings fold into one three-way choice. With the key off the result is 0 whatever
    // "auto-advance" says; with the key on, "auto-advance" picks 2 or 1.
    if (PortSettingInt("auto-advance-key", 1) == 0)
        state->autoAdvance = 0;
    else
        state->autoAdvance = PortSettingInt("auto-advance", 0) != 0 ? 2 : 1;
    state->skip = PortSettingInt("skip", 1) == 0 ? 0 : PortSettingInt("skip-unseen", 0) ? 2 : 1;
    // A name that yields no key code falls back to F1, so the options page keeps a key.
    int key = DikFromKeyName(PortSetting("options-key").c_str());
    state->optionsKey = key ? key : DIK_F1;
    state->musicVolume = KeptVolume("music-volume");
    state->effectsVolume = KeptVolume("effects-volume");
    state->videoVolume = KeptVolume("video-volume");
    state->turnPageAnywhere = PortSettingInt("turn-page-anywhere", 1) != 0;
    state->hints = PortSettingInt("hints", 1) != 0;
    state->languages = {""};
    for (const std::string& code : AvailableLanguages())
        state->languages.push_back(code);
    state->language = PortSetting("language");
    // A saved language that is not among the available ones joins the list, so it can be shown and
    // is saved again unchanged unless the player picks another.
    if (std::find(state->languages.begin(), state->languages.end(), state->language) ==
        state->languages.end())
        state->languages.push_back(state->language);
}

// Splits the three-way choices back into the pairs that SetupLoadPort reads. The engine
// configuration in state.config is not part of this and has to be saved separately.
bool SetupSavePort(const SetupState& state) {
    std::string scale = state.windowScale ? std::to_string(state.windowScale) : "fit";
    // A new scale sizes the next window afresh: the size kept from the last
    // run is forgotten when the scale changes.
    if (PortSetting("window-scale") != scale) SetPortSetting("window", "");
    SetPortSetting("gamepad-mouse", state.gamepadMouse ? "1" : "0");
    // Has to follow the comparison above, which needs the old scale.
    SetPortSetting("window-scale", scale);
    SetPortSetting("history", state.history ? "1" : "0");
    SetPortSetting("quick-save", state.quickSave ? "1" : "0");
    SetPortSetting("screenshots", state.screenshots ? "1" : "0");
    // The pair written is 0 and 0 for off, 1 and 0 for choice 1, and 1 and 1 for choice 2; skip
    // below works the same way.
    SetPortSetting("auto-advance-key", state.autoAdvance ? "1" : "0");
    SetPortSetting("auto-advance", state.autoAdvance == 2 ? "1" : "0");
    SetPortSetting("skip", state.skip ? "1" : "0");
    SetPortSetting("skip-unseen", state.skip == 2 ? "1" : "0");
    // The key has a name to save: SetupPressKey turns away codes without one, and the loaded key
    // was found by its name.
    SetPortSetting("options-key", DikName(state.optionsKey));
    SetPortSetting("music-volume", std::to_string(state.musicVolume));
    SetPortSetting("effects-volume", std::to_string(state.effectsVolume));
    SetPortSetting("video-volume", std::to_string(state.videoVolume));
    SetPortSetting("turn-page-anywhere", state.turnPageAnywhere ? "1" : "0");
    SetPortSetting("hints", state.hints ? "1" : "0");
    SetPortSetting("language", state.language);
    return SavePortSettings();
}

// Returns the index in the device list, where 0 is "none", or -1 when the slot names a device that
// is not in the list.
int SetupSlotDevice(const SetupState& state, int slot) {
    const uint8_t* guid = Block(state) + BlockSlotGuidsOffset + 16 * slot;
    for (size_t i = 0; i < state.devices.size(); ++i)
        if (std::memcmp(state.devices[i].guid, guid, 16) == 0) return static_cast<int>(i);
    return -1;
}

// Changes a row by one click, with step 1 for forward and -1 for back. The remainder of a negative
// number is negative in C++, so the cyclic rows add their full count before taking it: from mode
// 0, a step back gives (0 - 1 + 3) % 3 = 2.
void SetupClickRow(SetupState* state, int row, int step) {
    uint8_t* block = Block(state);
    // A click on any row calls off a pending key press; the key rows below then set their own flag
    // again.
    state->waitingHotKey = -1;
    state->waitingOptionsKey = false;
    if (row == RowDisplay) {
        int32_t mode = ConfigInt(block + BlockDisplayModeOffset);
        // A mode that is not on offer counts as position 0, so a click forward from it leads to
        // mode 1.
        int n = static_cast<int>(sizeof Modes / sizeof Modes[0]), at = 0;
        for (int i = 0; i < n; ++i)
            if (Modes[i] == mode) at = i;
        SetConfigInt(block + BlockDisplayModeOffset, Modes[(at + step + n) % n]);
    } else if (row == RowMusic || row == RowEffects) {
        uint8_t* p = block + (row == RowMusic ? BlockMusicOffset : BlockEffectsOffset);
        // Any value but 0 counts as on, and a click leaves exactly 0 or 1.
        SetConfigInt(p, ConfigInt(p) ? 0 : 1);
    } else if (row >= RowSlot0 && row < RowSlot0 + 4) {
        int slot = row - RowSlot0;
        int n = static_cast<int>(state->devices.size());
        int at = SetupSlotDevice(*state, slot);
        // A slot with an unlisted device goes to "none" on the first click, in either direction.
        at = at < 0 ? 0 : (at + step + n) % n;
        std::memcpy(SlotGuid(state, slot), state->devices[static_cast<size_t>(at)].guid, 16);
    } else if (row == RowGamepadMouse) {
        state->gamepadMouse = !state->gamepadMouse;
    } else if (row == RowWindowScale) {
        state->windowScale = (state->windowScale + step + 4) % 4;
    } else if (row == RowHistory) {
        state->history = !state->history;
    } else if (row == RowQuickSave) {
        state->quickSave = !state->quickSave;
    } else if (row == RowScreenshots) {
        state->screenshots = !state->screenshots;
    } else if (row == RowAutoAdvance) {
        state->autoAdvance = (state->autoAdvance + step + 3) % 3;
    } else if (row == RowSkip) {
        state->skip = (state->skip + step + 3) % 3;
    } else if (row == RowMusicVolume || row == RowEffectsVolume || row == RowVideoVolume) {
        // A volume has 11 values from 0 to 100, so the cycle is 110 long: 100 and a step up give
        // 220 % 110 = 0, 0 and a step down give 100.
        int* volume = VolumeOf(state, row);
        *volume = (*volume + 10 * step + 110) % 110;
    } else if (row == RowOptionsKey) {
        state->waitingOptionsKey = true;
    } else if (row == RowTurnPage) {
        state->turnPageAnywhere = !state->turnPageAnywhere;
    } else if (row == RowHints) {
        state->hints = !state->hints;
    } else if (row == RowLanguage && !state->languages.empty()) {
        auto n = static_cast<int>(state->languages.size());
        // A language missing from the list gets position n, which the remainder below treats like
        // 0. The test for an empty list above keeps n from being a zero divisor.
        auto at = static_cast<int>(
            std::find(state->languages.begin(), state->languages.end(), state->language) -
            state->languages.begin());
        state->language = state->languages[static_cast<size_t>((at + step + n) % n)];
    } else if (row >= RowHotKey0 && row < RowHotKey0 + 7) {
        state->waitingHotKey = row - RowHotKey0;
    }
}

void SetupPressKey(SetupState* state, int dikCode) {
    // A hot key is stored in one byte, and a key without a name could not be shown. A refused key
    // leaves the row waiting, so the player can press another.
    if (dikCode <= 0 || dikCode > 255 || !DikName(dikCode)) return;
    if (state->waitingOptionsKey) {
        state->optionsKey = dikCode;
        state->waitingOptionsKey = false;
        return;
    }
    // Without a waiting row the key changes nothing.
    if (state->waitingHotKey < 0) return;
    Block(state)[BlockHotKeysOffset + state->waitingHotKey] = static_cast<uint8_t>(dikCode);
    state->waitingHotKey = -1;
}

std::string SetupRowLabel(int row) {
    // The order is that of the hot key bytes in the configuration, as in HotKeyWords of
    // describe.cpp.
    static const char* const HotKeyUse[7] = {
        OwnTextMark("音樂開關"), OwnTextMark("未用"), OwnTextMark("未用"), OwnTextMark("音效開關"),
        OwnTextMark("結束遊戲"), OwnTextMark("未用"), OwnTextMark("未用")};
    if (row == RowDisplay) return OwnText("顯示模式");
    if (row == RowMusic) return OwnText("音樂");
    if (row == RowMusicVolume) return OwnText("音樂音量");
    if (row == RowEffects) return OwnText("音效");
    if (row == RowEffectsVolume) return OwnText("音效音量");
    if (row == RowVideoVolume) return OwnText("影片音量");
    if (row >= RowSlot0 && row < RowSlot0 + 4)
        return OwnText("玩家") + std::to_string(row - RowSlot0 + 1);
    if (row == RowGamepadMouse) return OwnText("搖桿當滑鼠");
    if (row == RowWindowScale) return OwnText("視窗大小");
    if (row == RowHistory) return OwnText("對話記錄 (滾輪上/Page Up)");
    if (row == RowQuickSave) return OwnText("快速存檔 (F2) / 讀取 (F3)");
    if (row == RowScreenshots) return OwnText("截圖 (F12)");
    if (row == RowAutoAdvance) return OwnText("自動翻頁 (A)");
    if (row == RowSkip) return OwnText("略過已讀 (Ctrl/S)");
    if (row == RowOptionsKey) return OwnText("選項頁的鍵");
    if (row == RowLanguage) return OwnText("語言");
    if (row == RowTurnPage) return OwnText("翻頁 (空白鍵/Enter/點畫面)");
    if (row == RowHints) return OwnText("新手提示 (選單標籤、地圖)");
    // Whatever matched no row above is taken for a hot key, so row must lie within RowHotKey0 and
    // the six after it. The fifth has i = 4 and is labelled 5.
    int i = row - RowHotKey0;
    return OwnText("熱鍵") + std::to_string(i + 1) + " (" + OwnText(HotKeyUse[i]) + ")";
}

std::string SetupRowValue(const SetupState& state, int row) {
    const uint8_t* block = Block(state);
    if (row == RowDisplay) {
        switch (ConfigInt(block + BlockDisplayModeOffset)) {
        case 1:
            return OwnText("全螢幕");
        case 2:
            return OwnText("全螢幕 (桌面切換為 640×480)");
        case 0:
            return OwnText("視窗");
        default:
            return OwnText("視窗 (固定)");
        }
    }
    if (row == RowMusic)
        return OwnText(ConfigInt(block + BlockMusicOffset) ? OwnTextMark("開") : OwnTextMark("關"));
    if (row == RowEffects)
        return OwnText(ConfigInt(block + BlockEffectsOffset) ? OwnTextMark("開")
                                                             : OwnTextMark("關"));
    if (row == RowMusicVolume || row == RowEffectsVolume || row == RowVideoVolume)
        return std::to_string(VolumeOf(state, row));
    if (row >= RowSlot0 && row < RowSlot0 + 4) {
        int at = SetupSlotDevice(state, row - RowSlot0);
        // Found devices carry Big5 names, which are converted for display; "none" and a device not
        // in the list use the program's own texts.
        return at < 0    ? OwnText("未連接的搖桿")
               : at == 0 ? OwnText("無")
                         : ShownFromBig5(state.devices[static_cast<size_t>(at)].name);
    }
    if (row == RowGamepadMouse)
        return OwnText(state.gamepadMouse ? OwnTextMark("開") : OwnTextMark("關"));
    if (row == RowWindowScale)
        return state.windowScale ? std::to_string(state.windowScale) + OwnText("倍")
                                 : OwnText("符合螢幕");
    if (row == RowHistory || row == RowQuickSave || row == RowScreenshots) {
        bool on = row == RowHistory     ? state.history
                  : row == RowQuickSave ? state.quickSave
                                        : state.screenshots;
        return ComfortValue(state, row, on);
    }
    if (row == RowAutoAdvance) {
        static const char* const words[3] = {OwnTextMark("關"), OwnTextMark("A鍵切換，開始時關"),
                                             OwnTextMark("A鍵切換，開始時開")};
        // The state indexes the table and must be 0 to 2, which both SetupLoadPort and
        // SetupClickRow keep to.
        return ComfortValue(state, row, state.autoAdvance != 0, words[state.autoAdvance]);
    }
    if (row == RowSkip) {
        static const char* const words[3] = {OwnTextMark("關"), OwnTextMark("只略過讀過的"),
                                             OwnTextMark("也略過沒讀過的")};
        return ComfortValue(state, row, state.skip != 0, words[state.skip]);
    }
    if (row == RowTurnPage)
        return ComfortValue(state, row, state.turnPageAnywhere,
                            state.turnPageAnywhere ? nullptr : OwnTextMark("只點文字"));
    if (row == RowHints)
        return OwnText(state.hints ? OwnTextMark("開") : OwnTextMark("關（原作的畫面）"));
    if (row == RowOptionsKey) {
        // The prompt stands in for the key until SetupPressKey accepts one or another row is
        // clicked.
        if (state.waitingOptionsKey) return OwnText("請按一個鍵…");
        const char* name = DikName(state.optionsKey);
        // This key cannot be switched off, so it is passed as on and a clash with a hot key is
        // reported.
        return ComfortValue(state, row, true, name ? name : "?");
    }
    if (row == RowLanguage) return LanguageName(state.language);
    int i = row - RowHotKey0;
    if (state.waitingHotKey == i) return OwnText("請按一個鍵…");
    // The hot key bytes come unchecked from the loaded configuration, so a code without a name is
    // possible and shows as "?".
    const char* name = DikName(block[BlockHotKeysOffset + i]);
    return name ? name : "?";
}
