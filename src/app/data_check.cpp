// data_check.cpp: the data check. It reads each file once, as the game
// would, but through the format readers alone: nothing is loaded into the
// game and no message box is shown.
#include "app/data_check.h"

#include <cstring>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/data_files.h"
#include "audio/wave.h"
#include "config/engine_config.h"
#include "display/figure_file.h"
#include "display/image_archive.h"
#include "game/gather_file.h"
#include "game/item_file.h"
#include "game/places.h"
#include "game/settings.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "story/event_runner.h"
#include "story/story_file.h"

namespace {

// Walks through the configuration, the screens' files, the item, gathering and figure tables and
// the story, and prints what is missing or damaged together with who uses it. CheckGameData
// empties the shared state, runs the four passes and prints the result. The passes hand each file
// or picture to a small checker, and every finding ends in Report, which merges equal ones.
// Archive directories and the outcome of each picture record are kept in Archives for the length
// of a run, so that many users of one archive cost one reading of its directory.
constexpr size_t MaxTableBytes = 512u << 20;
// 256 MiB. A sound over this limit is not read and comes out as "damaged", because ReportUnread
// finds the file there.
constexpr size_t MaxSoundBytes = 256u << 20;
// UTF-8, as the reports need it; CheckTables turns each name into Big5 before comparing it with
// the figure file.
const char* const FigureNames[5] = {"等待", "右下", "右上", "左上", "左下"};

// One problem of one file, with everyone it hurts, in the order found.
struct Problem {
    std::string line; // "PATH: PROBLEM"
    std::vector<std::string> users;
};
// A list and not a vector: ProblemIndex points at the elements, and a list never moves them when
// it grows.
std::list<Problem> Problems;
// Finds a problem by its full line. It must be cleared together with Problems, or its pointers
// would dangle.
std::map<std::string, Problem*> ProblemIndex;

// The path is Big5, while the problem and the user are already UTF-8. The same path and problem
// reported for two users make one Problem with two users; a user who meets it again is not added
// twice.
void Report(const std::string& path, const std::string& what, const std::string& user) {
    std::string line = Utf8FromBig5(path) + ": " + what;
    auto it = ProblemIndex.find(line);
    Problem* p = nullptr;
    if (it == ProblemIndex.end()) {
        Problems.push_back(Problem{line, {}});
        p = &Problems.back();
        ProblemIndex[line] = p;
    } else {
        p = it->second;
    }
    for (const std::string& u : p->users)
        if (u == user) return;
    p->users.push_back(user);
}

// An archive's directory, read once; ok is false when it is missing or damaged
// (already reported).
struct Archive {
    bool ok = false;
    // Stands when the directory cannot be parsed; a file that does not open puts its own state
    // text here.
    std::string problem = "damaged"; // what is reported when it is not ok
    uint32_t version = 0;
    std::vector<ImageArchiveEntry> entries;
    // Offsets of the records already tried, so that two names for one record, or two users of one
    // picture, decode it once.
    std::set<uint32_t> goodRecords, badRecords;
};
std::map<std::string, Archive> Archives;

// The first call for a path reads the directory; later ones take the kept result, and a bad
// archive is reported again for the new user without touching the file. The reference stays valid
// while other archives are added, since map elements do not move.
Archive& OpenArchive(const std::string& path, const std::string& user) {
    auto [it, fresh] = Archives.try_emplace(path);
    Archive& a = it->second;
    if (!fresh) {
        if (!a.ok) Report(path, a.problem, user);
        return a;
    }
    int handle = FileOpen(path.c_str(), FILE_READ);
    if (handle == FILE_ERROR) {
        a.problem = GameFileStateText(GameFileStatus(path.c_str()));
        Report(path, a.problem, user);
        return a;
    }
    ImageArchiveSource source;
    source.handle = handle;
    source.size = static_cast<uint64_t>(FileSize(handle));
    a.ok = ReadImageArchiveDirectory(source, &a.version, &a.entries);
    FileClose(handle);
    if (!a.ok) Report(path, a.problem, user);
    return a;
}

// Compares Big5 bytes exactly, and tries the full name on all entries before the cut one. The
// result points into a.entries.
const ImageArchiveEntry* FindEntry(const Archive& a, const std::string& name) {
    for (const ImageArchiveEntry& e : a.entries)
        if (e.Name == name) return &e;
    // The loader's second try: the name cut at its last dot.
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return nullptr;
    // "fox.day.bmp" is looked up as "fox.day". The second byte of a Big5 character is never a dot,
    // so the cut cannot split one.
    std::string cut = name.substr(0, dot);
    for (const ImageArchiveEntry& e : a.entries)
        if (e.Name == cut) return &e;
    return nullptr;
}

// Checks a picture (Big5 name) of an archive.
void CheckPicture(const std::string& path, const std::string& name, const std::string& user) {
    Archive& a = OpenArchive(path, user);
    // OpenArchive has already reported the archive for this user.
    if (!a.ok) return;
    const ImageArchiveEntry* e = FindEntry(a, name);
    if (!e) {
        Report(path, "no picture \"" + Utf8FromBig5(name) + "\"", user);
        return;
    }
    if (a.goodRecords.count(e->Offset)) return;
    // A record known to be bad skips the reading and goes straight to the report below, which adds
    // this user.
    if (!a.badRecords.count(e->Offset)) {
        int handle = FileOpen(path.c_str(), FILE_READ);
        ImageArchiveSource source;
        source.handle = handle;
        source.size = handle == FILE_ERROR ? 0 : static_cast<uint64_t>(FileSize(handle));
        ImageRecord record;
        bool ok =
            handle != FILE_ERROR && ReadImageArchiveRecord(source, a.version, e->Offset, &record);
        FileClose(handle);
        (ok ? a.goodRecords : a.badRecords).insert(e->Offset);
        if (ok) return;
    }
    Report(path, "picture \"" + Utf8FromBig5(name) + "\" damaged", user);
}

// Reports a file that a reader would not open (missing or refused).
void CheckPresent(const std::string& path, const std::string& user) {
    GameFileState state = GameFileStatus(path.c_str());
    if (state != GAME_FILE_THERE) Report(path, GameFileStateText(state), user);
}

// Reports a file a reader could not take: missing or refused, else (there,
// but too large or unreadable) damaged. Asked only after the read failed,
// so that a file that reads is looked up once.
void ReportUnread(const std::string& path, const std::string& user) {
    GameFileState state = GameFileStatus(path.c_str());
    Report(path, state == GAME_FILE_THERE ? "damaged" : GameFileStateText(state), user);
}

// Reads a whole file; false (reported) when missing, refused or too large.
bool ReadChecked(const std::string& path, size_t maxBytes, const std::string& user,
                 std::vector<uint8_t>* bytes) {
    if (ReadGameFile(path.c_str(), maxBytes, bytes)) return true;
    ReportUnread(path, user);
    return false;
}

// Nothing is kept between calls: a sound with several users is read and parsed for each, and
// Report merges the findings.
void CheckSound(const std::string& path, const std::string& user) {
    std::vector<uint8_t> bytes;
    if (!ReadChecked(path, MaxSoundBytes, user, &bytes)) return;
    WaveSound sound;
    if (ParseWave(bytes.data(), bytes.size(), &sound) != WAVE_OK) Report(path, "damaged", user);
}

// A video is read as AVI whatever it holds: one that does not start as an
// AVI file (a playlist, another container) cannot play.
void CheckVideo(const std::string& path, const std::string& user) {
    int handle = FileOpen(path.c_str(), FILE_READ);
    if (handle == FILE_ERROR) {
        ReportUnread(path, user);
        return;
    }
    // Bytes 0 to 3 and 8 to 11 are compared; 4 to 7 hold the RIFF size and are passed over. A file
    // shorter than 12 bytes fails as well.
    char head[12] = {};
    bool avi = FileRead(handle, head, sizeof head) == sizeof head &&
               std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "AVI ", 4) == 0;
    FileClose(handle);
    if (!avi) Report(path, "damaged (not an AVI file)", user);
}

// The lower-cased extension chooses the check: sounds are parsed, videos have their header looked
// at, archives are opened and their listed pictures decoded, and the rest need only be there.
void CheckScreens() {
    for (size_t i = 0; i < ScreenDataFileCount; ++i) {
        const ScreenDataFile& f = ScreenDataFiles[i];
        std::string path = f.Path;
        size_t dot = path.rfind('.');
        std::string ext = dot == std::string::npos ? "" : path.substr(dot);
        for (char& c : ext)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (ext == ".wav") {
            CheckSound(path, f.User);
            continue;
        }
        if (ext == ".avi") {
            CheckVideo(path, f.User);
            continue;
        }
        if (ext != ".im4") {
            // Other files the screens hand on whole: there or not.
            CheckPresent(path, f.User);
            continue;
        }
        // Opened even when no picture is listed, so that a missing archive is still reported. The
        // picture checks may report it again for the same user, which Report drops.
        OpenArchive(path, f.User);
        for (const char* name : f.Images)
            if (name) CheckPicture(path, B5(name), f.User);
    }
    for (int map = 1; map <= 2; ++map) {
        const MapPlace* places = map == 1 ? Map1Places() : Map2Places();
        int count = map == 1 ? Map1PlaceCount : Map2PlaceCount;
        std::string archive = map == 1 ? "img\\map1.im4" : "img\\map2.im4";
        for (int i = 0; i < count; ++i)
            CheckPicture(archive, places[i].Name, map == 1 ? "world map 1" : "world map 2");
    }
}

void CheckConfig() {
    const char* path = EngineConfigFile;
    const char* user = "engine start-up (yunmira-setup writes it)";
    std::vector<uint8_t> bytes;
    if (ReadChecked(path, MaxEngineConfigBytes, user, &bytes) &&
        !EngineConfigValid(bytes.data(), bytes.size()))
        Report(path, "damaged", user);
}

// The item table is read before the gathering table, whose entries are checked against it.
void CheckTables() {
    std::vector<uint8_t> bytes;
    GameSettingsRecord settings;
    // A missing "faxsys.tvx" is no fault: the start values stand in.
    if (GameFileStatus("faxsys.tvx") != GAME_FILE_MISSING &&
        ReadChecked("faxsys.tvx", 1 << 20, "game settings", &bytes) &&
        !ParseGameSettings(bytes, &settings))
        Report("faxsys.tvx", "damaged", "game settings");

    // Declared outside the block below because the gathering check needs it. If prop.pro cannot be
    // read the records stay empty and that check is left out; otherwise every entry would count as
    // unknown.
    ItemFile items;
    if (ReadChecked("prop.pro", MaxTableBytes, "item table", &bytes)) {
        if (!ParseItemFile(bytes, &items))
            Report("prop.pro", "damaged", "item table");
        else
            for (const ItemFileRecord& r : items.Records)
                if (!r.Picture.empty())
                    CheckPicture("img\\propimg2.im4", r.Picture,
                                 "item " + Utf8FromBig5(r.Name) + " (gathering)");
    }

    GatherFile places;
    if (ReadChecked("vg\\vg.vg", MaxTableBytes, "gathering table", &bytes)) {
        if (!ParseGatherFile(bytes, &places)) {
            Report("vg\\vg.vg", "damaged", "gathering table");
        } else if (!items.Records.empty()) {
            // Gathering an item the item table lacks shows "no such item".
            std::set<std::string> known;
            for (const ItemFileRecord& r : items.Records)
                known.insert(r.Name);
            for (const GatherFileRecord& r : places.Records)
                for (const GatherFileEntry& e : r.Entries)
                    if (!known.count(e.ItemName))
                        Report("vg\\vg.vg",
                               "names item \"" + Utf8FromBig5(e.ItemName) +
                                   "\" that prop.pro lacks",
                               "gathering place " + Utf8FromBig5(r.Name));
        }
    }
    // A gathering place shows its day picture, else its night one.
    for (int i = 0; i < PlaceCount; ++i) {
        const MapPlace& place = AllPlaces()[i];
        if (place.Holds != PlaceHolds::Gathering) continue;
        std::string name = place.Name;
        std::string user = "gathering place " + Utf8FromBig5(name);
        Archive& a = OpenArchive("img\\village.im4", user);
        if (!a.ok) continue;
        std::string night = name + B5("_夜");
        bool hasNight = FindEntry(a, night) != nullptr;
        // With only a night picture, the day one is not asked for. With neither, the day name is
        // checked all the same, so that its absence is reported.
        if (FindEntry(a, name) || !hasNight) CheckPicture("img\\village.im4", name, user);
        if (hasNight) CheckPicture("img\\village.im4", night, user);
    }

    std::string why;
    FigureFileData figure;
    if (ReadChecked("par\\leader.par", MaxTableBytes, "world map figure", &bytes)) {
        if (!ReadFigureFile(bytes.data(), bytes.size(), &figure, &why)) {
            Report("par\\leader.par", "damaged", "world map figure");
        } else {
            // Each of the five names must be there; further animations in the file are ignored.
            for (const char* name : FigureNames) {
                bool found = false;
                for (const FigureAnimationData& a : figure.Animations)
                    found = found || a.Name == B5(name);
                if (!found)
                    Report("par\\leader.par", std::string("no animation \"") + name + "\"",
                           "world map figure");
            }
        }
    }
}

void CheckStory() {
    const char* path = "story\\story.sty";
    std::vector<uint8_t> bytes;
    if (!ReadChecked(path, MaxTableBytes, "story", &bytes)) return;
    uint32_t header = 0;
    std::list<StoryEvent> events;
    if (!ParseStoryFile(bytes, &header, &events)) {
        Report(path, "damaged", "story");
        return;
    }
    for (const StoryEvent& e : events) {
        std::string user = "story event " + Utf8FromBig5(e.Name);
        for (const EventCommand& c : e.Commands) {
            std::string text = PayloadText(&c);
            // The range test needs the four picture commands to have consecutive values. An empty
            // text is passed over here.
            if (c.Type >= CMD_SET_PICTURE1 && c.Type <= CMD_SET_PICTURE4) {
                if (!text.empty()) CheckPicture("story\\story.im4", text, user);
            } else if (c.Type == CMD_SHOW_LARGE_PICTURE) {
                // The name ends at the first comma: "fox,10,20" gives "fox". Without a comma find
                // returns npos, and substr takes the whole text.
                CheckPicture("story\\story.im4", text.substr(0, text.find(',')), user);
            } else if (c.Type == CMD_PLAY_STORY_MUSIC || c.Type == CMD_PLAY_STORY_SOUND) {
                CheckSound("storywav\\" + text, user);
            } else if (c.Type == CMD_PLAY_STORY_VIDEO) {
                CheckVideo("story\\" + text, user);
            }
        }
    }
}

} // namespace

// Returns true when nothing was reported. The clearing makes a second call read the files afresh
// instead of repeating old findings.
bool CheckGameData(FILE* out) {
    Problems.clear();
    ProblemIndex.clear();
    Archives.clear();
    CheckConfig();
    CheckScreens();
    CheckTables();
    CheckStory();
    for (const Problem& p : Problems) {
        std::string users;
        size_t shown = 0;
        for (const std::string& u : p.users) {
            // Reached only when there is a fourth user, so the rest is at least 1: five users
            // print as "a, b, c, and 2 more", three without a tail.
            if (shown == 3) {
                users += ", and " + std::to_string(p.users.size() - 3) + " more";
                break;
            }
            users += (shown++ ? ", " : "") + u;
        }
        std::fprintf(out, "%s (used by %s)\n", p.line.c_str(), users.c_str());
    }
    return Problems.empty();
}
