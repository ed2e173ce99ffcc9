// event_store.cpp: the two event lists and reading story files into them.
#include "story/event_store.h"

#include <cstring>
#include <vector>

#include "game/data_file.h"
#include "game/random.h"

// Keeps story events in two linked lists, one filled from a whole file and one with single events
// read on request. Both loaders check a file before they add anything, and put new events in
// front, where the searches start. Runner frames point straight into these lists, so freeing skips
// every event a frame still uses.
std::list<StoryEvent> ResidentEvents;
std::list<StoryEvent> LoadedEvents;

namespace {

// "story\story.sty" of the original holds some 2,000 events in about 5 MB.
constexpr size_t MaxStoryFileBytes = 512u << 20;

bool Borrowed(const StoryEvent* e) {
    // Comparing addresses is enough, because list nodes stay in place while others are added or
    // erased.
    for (const RunnerFrame& f : RunnerStack)
        if (f.Event == e) return true;
    return false;
}

template <typename Pred> void FreeLoadedWhere(Pred pred) {
    for (auto it = LoadedEvents.begin(); it != LoadedEvents.end();) {
        if (pred(*it) && !Borrowed(&*it))
            it = LoadedEvents.erase(it);
        else
            ++it;
    }
}

} // namespace

void LoadStoryFile(const char* path) {
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(path, MaxStoryFileBytes, &bytes)) return;
    uint32_t header = 0;
    std::list<StoryEvent> read;
    if (!ParseStoryFile(bytes, &header, &read)) {
        ReportDamagedFile(path);
        return;
    }
    // The path is set while the events are still in their own list; the splice then moves the
    // nodes without copying. Events A, B, C of a file end up as C, B, A.
    for (StoryEvent& e : read)
        e.File = path;
    // Each event read goes in front.
    while (!read.empty())
        ResidentEvents.splice(ResidentEvents.begin(), read, read.begin());
}

StoryEvent* FindLoadedEvent(const char* name, uint32_t tag) {
    for (StoryEvent& e : LoadedEvents)
        if (e.Tag == tag && (!name || e.Name == name)) return &e;
    return nullptr;
}

StoryEvent* FindResidentEvent(const char* name) {
    if (!name) return nullptr;
    for (StoryEvent& e : ResidentEvents)
        if (e.Name == name) return &e;
    return nullptr;
}

StoryEvent* LoadStoryEvent(const char* path, const char* name, uint32_t tag) {
    if (name) {
        // A named event already loaded under this tag is returned without touching the file.
        // Without a name, a new one is read each time.
        if (StoryEvent* stored = FindLoadedEvent(name, tag)) return stored;
    }
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(path, MaxStoryFileBytes, &bytes)) return nullptr;
    // The whole file is checked first, so that a damaged file yields nothing
    // whichever event the scan would stop at.
    uint32_t count = 0;
    if (!CheckStoryFile(bytes, &count)) {
        ReportDamagedFile(path);
        return nullptr;
    }
    if (count == 0) return nullptr;
    // With 5 events and a random number of 7, 7 % 5 + 1 makes the limit 3, so the third event is
    // the last one looked at.
    uint32_t limit = name ? count : static_cast<uint32_t>(NextRandom()) % count + 1;
    const char* wanted = name ? name : "";
    ByteReader r(bytes);
    r.Skip(8);
    for (uint32_t i = 0; i < limit; ++i) {
        StoryEvent e;
        ReadEventHead(&r, &e);
        if (e.Name == wanted || i == limit - 1) {
            ReadEventBody(&r, &e);
            e.Tag = tag;
            e.File = path;
            LoadedEvents.push_front(std::move(e));
            return &LoadedEvents.front();
        }
        // The body has to be passed over so that the reader stands at the next event's head.
        SkipEventBody(&r);
    }
    return nullptr;
}

void FreeLoadedEvents() {
    FreeLoadedWhere([](const StoryEvent&) { return true; });
}

void ForgetLoadedEvents(uint32_t tag) {
    FreeLoadedWhere([tag](const StoryEvent& e) { return e.Tag == tag; });
}
