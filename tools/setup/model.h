// model.h: what the configurator's window edits, apart from drawing: the
// file being made, the devices offered to the player slots, and the changes
// a click or a key makes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SetupDevice {
    uint8_t guid[16] = {}; // all zero: no device
    std::string name;      // Big5
};

struct SetupState {
    std::vector<uint8_t> config;      // the 4805 bytes to be saved
    std::vector<SetupDevice> devices; // "none", the keyboard, then the joysticks
    int waitingHotKey = -1;           // the hot key waiting for its key, or -1
    // The port's own choices, saved in the per-game folder's "yunmira.cfg",
    // never in "system.tvx".
    bool gamepadMouse = false; // a gamepad moves the pointer
    int windowScale = 0;       // 0 fit, or 1, 2, 3 times 640 x 480
    // The comforts of a story game, each on keys the game never used.
    bool history = true;     // wheel up or Page Up: the dialogue history
    bool quickSave = true;   // F2 quick save, F3 quick load
    bool screenshots = true; // F12
    int autoAdvance = 1;     // 0 no A key, 1 A toggles (pages wait), 2 pages turn by themselves
    int skip = 1;            // 0 no Ctrl and S, 1 they skip the pages read, 2 every page
    int optionsKey = 0x3B;   // the key of the options page over the game (F1)
    bool waitingOptionsKey = false; // the options page's row waits for a key
    // The volumes of the music, the effects and the videos' sound, 0..100.
    int musicVolume = 100, effectsVolume = 100, videoVolume = 100;
    bool turnPageAnywhere = true; // Space, Enter and a click beside the text turn a page
    bool hints = true;            // hints for a new player (the menu tab, the map)
    // The language the game is shown in: "" for its own text, else a code
    // of AvailableLanguages (lang/language.h).
    std::string language;
    std::vector<std::string> languages; // "" then the codes offered
};

// The rows of the window, top to bottom.
enum SetupRow {
    RowDisplay = 0,
    RowMusic,
    RowMusicVolume,
    RowEffects,
    RowEffectsVolume,
    RowVideoVolume,
    RowSlot0,                  // four rows, one per player slot
    RowHotKey0 = RowSlot0 + 4, // seven rows, one per hot key
    RowGamepadMouse = RowHotKey0 + 7,
    RowWindowScale,
    RowHistory,
    RowQuickSave,
    RowScreenshots,
    RowAutoAdvance,
    RowSkip,
    RowOptionsKey,
    RowLanguage,
    RowTurnPage,
    RowHints,
    RowCount,
};

// Starts from the defaults, keeping what a valid existing file chose (its
// display driver and device, mode, switches, slots and hot keys).
// devices are the keyboard and joysticks found (as InputDeviceList lists
// them, newest first); "none" is put in front.
void SetupLoad(SetupState* state, const std::vector<uint8_t>& existing,
               const std::vector<SetupDevice>& found);

// The port's choices of the current game folder (port_settings.h), and
// saving them; false when the settings file cannot be written.
void SetupLoadPort(SetupState* state);
bool SetupSavePort(const SetupState& state);

// The defaults again (the devices found stay), the port's choices too.
void SetupDefaults(SetupState* state);

// A click on a row: step is +1 (left button) or -1 (right button). Mode,
// switches, volumes (by 10, round) and slots change in turn; a hot-key row
// and the options page's row wait for a key.
void SetupClickRow(SetupState* state, int row, int step);

// A key pressed while a hot key or the options page's row waits for one;
// Esc is a key like any other.
void SetupPressKey(SetupState* state, int dikCode);

// The text shown for a row's label and value (Big5).
std::string SetupRowLabel(int row);
std::string SetupRowValue(const SetupState& state, int row);

// Index of the device of a slot in state.devices, or -1 when the file names
// a device that is not plugged in now (it is kept as it is).
int SetupSlotDevice(const SetupState& state, int slot);
