// story_file.h: story events as the ".sty" files hold them, and reading and
// writing those files. The event store and the content tool share it.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "game/byte_reader.h"

constexpr size_t STORY_NAME_MAX = 255;
constexpr int STORY_CONDITION_WORDS = 128;
// Condition words with a meaning for the automatic choice.
enum : int {
    COND_MONTH = 120,
    COND_DAY = 121,
    COND_HOUR_FROM = 122,
    COND_HOUR_TO = 123,
    COND_PRIORITY = 124,
};

struct EventCommand {
    uint32_t Type = 0;                // the high byte is the command class
    uint32_t Length = 0;              // payload bytes
    const uint8_t* Payload = nullptr; // Length bytes inside the event's buffer
};

struct StoryEvent {
    uint32_t Id = 0; // kept, not used
    std::string Name;
    std::string RequiredItems; // "name,name," ; empty = none
    std::string Place;         // empty = none
    std::string AltPlace;      // empty = none
    uint32_t Tag = 0;          // given by LoadStoryEvent; 0 for resident events
    std::string File;          // the story file read, as the game names it ("story\\role1.sty")
    uint16_t Conditions[STORY_CONDITION_WORDS] = {};
    std::vector<EventCommand> Commands; // file order

    // Owned payload bytes; the commands point into them.
    std::vector<uint8_t> PayloadBytes;
    // Taken from RequiredItems and Conditions when the event is built, for
    // the automatic choice: the item names, each followed by a comma in the
    // string, and the flag numbers whose requirement is not 0.
    std::vector<std::string> RequiredItemNames;
    std::vector<uint8_t> FlagChecks;

    // The commands point into PayloadBytes: a copy would point into the
    // original, so events are moved, never copied.
    StoryEvent() = default;
    StoryEvent(StoryEvent&&) = default;
    StoryEvent& operator=(StoryEvent&&) = default;
    StoryEvent(const StoryEvent&) = delete;
    StoryEvent& operator=(const StoryEvent&) = delete;
};

// The first command of an event, or null when it has none.
const EventCommand* FirstCommand(const StoryEvent* event);

// The command after command in file order, or null after the last.
const EventCommand* CommandAfter(const StoryEvent* event, const EventCommand* command);

// Reads the rest of an event record after its Id and Name (the three
// strings, the condition block, the commands) into event. False when the
// record does not fit the reader.
bool ReadEventBody(ByteReader* r, StoryEvent* event);

// Reads Id and Name of an event record (the name at most 255 bytes).
bool ReadEventHead(ByteReader* r, StoryEvent* event);

// Skips the rest of a record after its Id and Name.
bool SkipEventBody(ByteReader* r);

// Checks that a whole story file is well formed without building anything:
// header word, event count, and every record within the bytes. Gives the
// event count.
bool CheckStoryFile(const std::vector<uint8_t>& bytes, uint32_t* eventCount);

// Reads a whole story file into events, in file order. False (with events
// untouched) when the file is not well formed.
bool ParseStoryFile(const std::vector<uint8_t>& bytes, uint32_t* header,
                    std::list<StoryEvent>* events);

// Adds a command with a copy of its payload to an event being built (the
// tool's compiler and tests).
void AppendCommand(StoryEvent* event, uint32_t type, const std::vector<uint8_t>& payload);

// Sets RequiredItemNames and FlagChecks from the event's fields.
void PrepareEventChecks(StoryEvent* event);

// The bytes of a story file.
std::vector<uint8_t> StoryFileBytes(uint32_t header, const std::list<StoryEvent>& events);
