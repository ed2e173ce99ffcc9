// data_bench.cpp: reading a story file of 2,000 events (about 5 MB) and
// choosing the automatic event among 2,000 resident events.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/game_state.h"
#include "game/item_file.h"
#include "game/items.h"
#include "platform/files.h"
#include "story/event_store.h"

namespace {

// Writes a made-up story file and item table into a temporary game folder, then times the story
// store on them. Data() builds the folder on first use and both benchmarks share it until the
// program exits. They share the global story store too, so each clears it before loading. The
// choice benchmark loads before its timed loop, which covers only the lookups and the building of
// place names.
constexpr int EVENTS = 2000;

std::string PlaceName(int i) {
    return "place" + std::to_string(i % 40);
}

std::list<StoryEvent> MakeEvents() {
    std::list<StoryEvent> events;
    for (int i = 0; i < EVENTS; ++i) {
        StoryEvent& e = events.emplace_back();
        e.Id = static_cast<uint32_t>(i);
        e.Name = "event" + std::to_string(i);
        // Event 7 gets place7 and the alternative place8; event 35, a multiple of five as well,
        // gets only the alternative place36.
        if (i % 5) e.Place = PlaceName(i);
        if (i % 7 == 0) e.AltPlace = PlaceName(i + 1);
        if (i % 3 == 0) e.RequiredItems = "item" + std::to_string(i % 50) + ",item7,";
        e.Conditions[COND_MONTH] = static_cast<uint16_t>(i % 11 == 0 ? 3 + i % 4 : 0);
        e.Conditions[COND_HOUR_FROM] = static_cast<uint16_t>(i % 4 == 0 ? 5 : 0);
        e.Conditions[COND_HOUR_TO] = static_cast<uint16_t>(i % 4 == 0 ? 21 : 0);
        e.Conditions[COND_PRIORITY] = static_cast<uint16_t>(i % 13);
        // The six slots of one event differ, since their offsets span only 65, and lie between 1
        // and 119. Event 1 with f = 1 sets slot (7 + 13) % 119 + 1 = 21.
        for (int f = 1; f <= 6; ++f)
            e.Conditions[(i * 7 + f * 13) % 119 + 1] = static_cast<uint16_t>(i % 3 == 0 ? 0 : 1);
        // About 2.5 KB of commands: dialogue, pictures, stats.
        for (int c = 0; c < 30; ++c) {
            std::vector<uint8_t> payload(70, 0xA4);
            payload.back() = 0;
            AppendCommand(&e, c % 3 ? 0x07100001u : 0x01100002u, payload);
        }
        AppendCommand(&e, 0x04200007, {10, 0, 0, 0});
    }
    return events;
}

struct Folder {
    std::string dir;
    Folder() {
        dir = (std::filesystem::temp_directory_path() / "yunmira-data-bench").string();
        std::filesystem::create_directories(dir + "/story");
        SetGameDirectory(dir);
        std::vector<uint8_t> bytes = StoryFileBytes(0, MakeEvents());
        // The temporary stream closes at the end of this statement, so the file is written out
        // before a benchmark reads it.
        std::ofstream(dir + "/story/story.sty", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        ItemFile items;
        for (int i = 0; i < 300; ++i) {
            ItemFileRecord r;
            r.Name = "item" + std::to_string(i);
            items.Records.push_back(r);
        }
        bytes = ItemFileBytes(items);
        std::ofstream(dir + "/prop.pro", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        LoadItemTable("prop.pro");
        // The character code of the last digit decides: item7 ends in code 55 and is held once,
        // item8 ends in 56 and is not held. The events' item lists thus name both held and missing
        // items.
        for (Item* it = FirstItem(); it; it = it->Next)
            it->Held = it->Name.back() % 2;
    }
    ~Folder() {
        // With an error code passed in, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Folder& Data() {
    static Folder f;
    return f;
}

void BM_LoadStoryFile(benchmark::State& state) {
    Data();
    size_t bytes = std::filesystem::file_size(Data().dir + "/story/story.sty");
    for (auto _ : state) {
        // Clearing is inside the measured time; the counter after the loop sees the events of the
        // last pass.
        ClearStoryStore();
        LoadStoryFile("story\\story.sty");
        benchmark::DoNotOptimize(ResidentEvents.size());
    }
    state.counters["events"] = static_cast<double>(ResidentEvents.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_LoadStoryFile)->Unit(benchmark::kMillisecond);

void BM_ChooseEventForPlace(benchmark::State& state) {
    Data();
    ClearStoryStore();
    LoadStoryFile("story\\story.sty");
    ResetGameState();
    // Inside the 5 to 21 window that MakeEvents writes into every fourth event.
    GameState.Hour = 9;
    for (int i = 1; i < STORY_FLAG_COUNT; ++i)
        StoryFlags[i] = 1;
    int place = 0;
    for (auto _ : state) {
        std::string name = PlaceName(place++);
        benchmark::DoNotOptimize(ChooseEventForPlace(name.c_str()));
    }
}
BENCHMARK(BM_ChooseEventForPlace)->Unit(benchmark::kMicrosecond);

} // namespace
