// A game folder and a per-game folder from a stranger: a link to a file
// outside, a link to nothing outside and a FIFO planted under the name of
// each file the game writes. The game's own writers replace the name with
// their file, nothing outside changes, and no reader waits on the FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/engine_config.h"
#include "config/port_settings.h"
#include "game/save_file.h"
#include "platform/files.h"
#include "story/gallery_pictures.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Slot(int32_t level) {
    SaveFile f;
    f.Header.Level = level;
    return SaveFileBytes(f);
}

int32_t SlotLevel(int slot) {
    SaveFile f;
    SlotReadResult r = ReadSaveSlot(slot, &f);
    return r == SLOT_SOUND ? f.Header.Level : -1;
}

bool BackupLevelIs(int32_t level) {
    std::vector<uint8_t> bytes;
    SaveFile f;
    return ReadGameFile("f00.sav.bak", SAVE_FILE_MAX_BYTES, &bytes) && ParseSaveFile(bytes, &f) &&
           f.Header.Level == level;
}

bool Seen() {
    int32_t seen[GALLERY_SLOTS];
    return ReadSeenPictures(seen) && seen[3] == 1;
}

bool MarkSeen() {
    int32_t seen[GALLERY_SLOTS] = {};
    seen[3] = 1;
    return WriteSeenPictures(seen);
}

bool WriteConfig() {
    std::vector<uint8_t> config = DefaultEngineConfig();
    return WriteGameFileAtomic("system.tvx", config.data(), config.size());
}

bool ConfigRead() {
    std::vector<uint8_t> bytes;
    return ReadGameFile("system.tvx", 1 << 20, &bytes) && bytes == DefaultEngineConfig();
}

bool SaveSetting() {
    return SetPortSetting("history", "0") && SavePortSettings();
}

// Each file the game writes of its own: the writer the game uses, and what
// reads back afterwards. The port's settings always live in the per-game
// folder.
struct OwnFile {
    const char* name;
    bool inPerGameFolder;
    bool soundSlotFirst; // a sound "f00.sav" is there before the write
    bool (*write)();
    bool (*readBack)();
};
const OwnFile OwnFiles[] = {
    {"f00.sav", false, false, [] { return WriteSaveSlot(0, Slot(2)); },
     [] { return SlotLevel(0) == 2; }},
    {"f00.sav.bak", false, true, [] { return WriteSaveSlot(0, Slot(2)); },
     [] { return SlotLevel(0) == 2 && BackupLevelIs(1); }},
    {"quick.sav", false, false, [] { return WriteSaveSlot(QUICK_SAVE_SLOT, Slot(3)); },
     [] { return SlotLevel(QUICK_SAVE_SLOT) == 3; }},
    {"image.see", false, false, MarkSeen, Seen},
    {"system.tvx", false, false, WriteConfig, ConfigRead},
    {"yunmira.cfg", true, false, SaveSetting, [] { return PortSetting("history") == "0"; }},
};

struct Plant {
    const char* what;
    bool (*make)(const std::string& at, const std::string& outside);
};
const Plant Plants[] = {
    {"a link to a file outside",
     [](const std::string& at, const std::string& outside) {
         return symlink((outside + "/victim").c_str(), at.c_str()) == 0;
     }},
    {"a link to nothing outside",
     [](const std::string& at, const std::string& outside) {
         return symlink((outside + "/created").c_str(), at.c_str()) == 0;
     }},
    {"a FIFO",
     [](const std::string& at, const std::string&) { return mkfifo(at.c_str(), 0666) == 0; }},
};

// One file with one plant: a fresh game folder, the plant under the file's
// name where the game writes it, the writer run; what went wrong ("" when
// nothing did). With readOnly the game folder's write bits are taken away,
// so the game writes into its per-game folder.
std::string PlantAndWrite(const OwnFile& file, const Plant& plant, bool readOnly,
                          const std::string& dataHome) {
    std::string game = MakeTempDir(), outside = MakeTempDir();
    WriteTextFile(outside + "/victim", "victim");
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    if (!SetGameDirectory(game)) return " no game folder;";
    std::string folder = file.inPerGameFolder || readOnly ? PerGameDirectory() : game;
    fs::create_directories(folder);
    if (file.soundSlotFirst) {
        std::vector<uint8_t> slot = Slot(1);
        WriteTextFile(folder + "/f00.sav", std::string(slot.begin(), slot.end()));
    }
    std::string at = folder + "/" + file.name;
    if (!plant.make(at, outside)) return " cannot plant;";
    if (readOnly) {
        chmod(game.c_str(), 0555);
        if (!SetGameDirectory(game) || GameDirectoryWritable()) return " the folder is writable;";
    }

    file.readBack(); // reads nothing through the plant, and does not wait on it
    std::string failed;
    if (!file.write()) failed += " the write failed;";
    if (fs::symlink_status(at).type() != fs::file_type::regular) failed += " not replaced;";
    if (!file.readBack()) failed += " does not read back;";
    if (ReadTextFile(outside + "/victim") != "victim") failed += " wrote outside;";
    if (fs::exists(fs::symlink_status(outside + "/created"))) failed += " created outside;";
    chmod(game.c_str(), 0755);
    return failed;
}

// Every file with every plant; failures as text, one line each. A write
// or read that waits on a FIFO ends the process by the alarm.
std::string RunAll(bool readOnly, const std::string& dataHome) {
    alarm(60);
    std::string failures;
    for (const OwnFile& file : OwnFiles)
        for (const Plant& plant : Plants) {
            std::string why = PlantAndWrite(file, plant, readOnly, dataHome);
            if (!why.empty())
                failures += std::string(file.name) + " with " + plant.what + ":" + why + "\n";
        }
    alarm(0);
    return failures;
}

} // namespace

TEST(HostileFolder, EveryOwnFileReplacesALinkOrFifoInTheGameFolder) {
    EXPECT_EQ(RunAll(false, MakeTempDir()), "");
}

// As a player who cannot write the game folder. Root writes through
// read-only bits: as root, this runs in a child that becomes the user
// nobody and makes its folders itself.
TEST(HostileFolder, EveryOwnFileReplacesALinkOrFifoInThePerGameFolder) {
    if (geteuid() != 0) {
        EXPECT_EQ(RunAll(true, MakeTempDir()), "");
        return;
    }
    EXPECT_EXIT(
        {
            std::string failures;
            if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
                failures = "cannot become the user nobody\n";
            else
                failures = RunAll(true, MakeTempDir());
            std::fputs(failures.c_str(), stderr);
            std::fflush(stderr);
            _exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
