// story_file.cpp: reading and writing ".sty" files.
#include "story/story_file.h"

namespace {

// The smallest event record: Id, four empty strings, the conditions, the
// command count.
constexpr size_t MIN_EVENT_BYTES = 4 + 4 * 4 + 256 + 4;
// Type and Length, four bytes each, with an empty payload.
constexpr size_t MIN_COMMAND_BYTES = 8;

// Rebuilds every payload pointer from the running sum of lengths: 4, 0, 6 give offset 0, null,
// offset 4. It must run again whenever PayloadBytes grows, since growth can move the buffer.
void PointCommands(StoryEvent* e) {
    size_t at = 0;
    for (EventCommand& c : e->Commands) {
        c.Payload = c.Length ? e->PayloadBytes.data() + at : nullptr;
        at += c.Length;
    }
}

} // namespace

const EventCommand* FirstCommand(const StoryEvent* event) {
    return event && !event->Commands.empty() ? event->Commands.data() : nullptr;
}

// The command must be an element of this event's Commands, because the next one is found by
// pointer arithmetic.
const EventCommand* CommandAfter(const StoryEvent* event, const EventCommand* command) {
    if (!event || !command) return nullptr;
    const EventCommand* next = command + 1;
    return next < event->Commands.data() + event->Commands.size() ? next : nullptr;
}

bool ReadEventHead(ByteReader* r, StoryEvent* e) {
    e->Id = r->U32();
    return r->String(&e->Name, nullptr, STORY_NAME_MAX);
}

// Goes over the commands twice: first to check and add up the lengths, then to copy the payloads.
// On false the event may be partly filled and should be dropped.
bool ReadEventBody(ByteReader* r, StoryEvent* e) {
    r->String(&e->RequiredItems);
    r->String(&e->Place);
    r->String(&e->AltPlace);
    const uint8_t* block = r->Take(256);
    if (!block) return false;
    // Low byte first: bytes 0x2C, 0x01 make 300.
    for (int i = 0; i < STORY_CONDITION_WORDS; ++i)
        e->Conditions[i] = uint16_t(block[2 * i] | block[2 * i + 1] << 8);
    uint32_t count = r->Count(MIN_COMMAND_BYTES);
    if (r->failed) return false;
    // First the commands' places, then one buffer for all their payloads.
    size_t start = r->pos, total = 0;
    e->Commands.resize(count);
    for (EventCommand& c : e->Commands) {
        c.Type = r->U32();
        c.Length = r->U32();
        // Proves that the payload lies within the data, so the second pass can take it unchecked.
        if (!r->Skip(c.Length)) return false;
        total += c.Length;
    }
    e->PayloadBytes.clear();
    e->PayloadBytes.reserve(total);
    ByteReader again(r->data + start, r->pos - start);
    for (const EventCommand& c : e->Commands) {
        again.Skip(8);
        const uint8_t* p = again.Take(c.Length);
        e->PayloadBytes.insert(e->PayloadBytes.end(), p, p + c.Length);
    }
    // Only now is the buffer complete and its address settled.
    PointCommands(e);
    PrepareEventChecks(e);
    return true;
}

// Must step over the same fields in the same order as ReadEventBody.
bool SkipEventBody(ByteReader* r) {
    r->SkipString();
    r->SkipString();
    r->SkipString();
    r->Skip(256);
    uint32_t count = r->Count(MIN_COMMAND_BYTES);
    for (uint32_t i = 0; i < count && !r->failed; ++i) {
        r->Skip(4);
        r->Skip(r->U32());
    }
    return !r->failed;
}

bool CheckStoryFile(const std::vector<uint8_t>& bytes, uint32_t* eventCount) {
    ByteReader r(bytes);
    r.Skip(4);
    uint32_t count = r.Count(MIN_EVENT_BYTES);
    for (uint32_t i = 0; i < count && !r.failed; ++i) {
        r.Skip(4);
        uint32_t n = r.U32();
        // The same limit ReadEventHead sets, so a name too long for loading fails here too.
        if (n > STORY_NAME_MAX) return false;
        r.Skip(n);
        SkipEventBody(&r);
    }
    if (r.failed) return false;
    *eventCount = count;
    return true;
}

bool ParseStoryFile(const std::vector<uint8_t>& bytes, uint32_t* header,
                    std::list<StoryEvent>* events) {
    ByteReader r(bytes);
    uint32_t head = r.U32();
    uint32_t count = r.Count(MIN_EVENT_BYTES);
    if (r.failed) return false;
    // Events gather in a local list, so a bad record halfway leaves the caller's list and header
    // untouched.
    std::list<StoryEvent> read;
    for (uint32_t i = 0; i < count; ++i) {
        StoryEvent& e = read.emplace_back();
        if (!ReadEventHead(&r, &e) || !ReadEventBody(&r, &e)) return false;
    }
    *header = head;
    // Splicing relinks the nodes without copying, which StoryEvent forbids, and the payload
    // pointers stay good.
    events->splice(events->end(), read);
    return true;
}

void AppendCommand(StoryEvent* e, uint32_t type, const std::vector<uint8_t>& payload) {
    e->PayloadBytes.insert(e->PayloadBytes.end(), payload.begin(), payload.end());
    e->Commands.push_back({type, static_cast<uint32_t>(payload.size()), nullptr});
    // The insert may have moved the buffer, so the earlier commands need new pointers as well as
    // the new one.
    PointCommands(e);
}

// Each name ends at its comma: "a,b," gives "a" and "b". Both lists are cleared first, so it can
// be called again after the fields change.
void PrepareEventChecks(StoryEvent* e) {
    e->RequiredItemNames.clear();
    size_t from = 0;
    for (size_t comma; (comma = e->RequiredItems.find(',', from)) != std::string::npos;
         from = comma + 1)
        e->RequiredItemNames.push_back(e->RequiredItems.substr(from, comma - from));
    e->FlagChecks.clear();
    // Word 0 is left out, and the words from 120 up hold the month, day, hour and priority
    // conditions rather than flags.
    for (int n = 1; n <= 119; ++n)
        if (e->Conditions[n]) e->FlagChecks.push_back(static_cast<uint8_t>(n));
}

// Writes the layout ParseStoryFile reads. Tag and the prepared check lists are left out; the lists
// are rebuilt on reading. An event with empty strings and no commands takes 280 bytes.
std::vector<uint8_t> StoryFileBytes(uint32_t header, const std::list<StoryEvent>& events) {
    ByteWriter w;
    w.U32(header);
    w.U32(static_cast<uint32_t>(events.size()));
    for (const StoryEvent& e : events) {
        w.U32(e.Id);
        w.String(e.Name);
        w.String(e.RequiredItems);
        w.String(e.Place);
        w.String(e.AltPlace);
        for (uint16_t c : e.Conditions) {
            uint8_t b[2] = {uint8_t(c), uint8_t(c >> 8)};
            w.Bytes(b, 2);
        }
        w.U32(static_cast<uint32_t>(e.Commands.size()));
        for (const EventCommand& c : e.Commands) {
            w.U32(c.Type);
            w.U32(c.Length);
            if (c.Length) w.Bytes(c.Payload, c.Length);
        }
    }
    return w.out;
}
