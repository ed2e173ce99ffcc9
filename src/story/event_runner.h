// event_runner.h: the interpreter of story events.
//
// The EventRunner is the story screen's step procedure while an event runs
// freely: each call executes the commands of the top runner frame one after
// another until one waits for the player (a dialogue page, a choice, a large
// picture, a video) or the commands are exhausted.
#pragma once

#include <cstdint>
#include <string>

#include "frame/frame.h"
#include "story/event_store.h"

// Command codes; the high byte is the command class.
enum : uint32_t {
    CMD_SET_PICTURE1 = 0x01100001,
    CMD_SET_PICTURE4 = 0x01100004,
    CMD_PLAY_STORY_MUSIC = 0x02100001,
    CMD_PLAY_STORY_SOUND = 0x02100002,
    CMD_END_WITH_ENDING_VIDEO = 0x03000003,
    CMD_SHOW_LARGE_PICTURE = 0x03100002,
    CMD_PLAY_STORY_VIDEO = 0x03100004,
    CMD_ADD_FAME = 0x04200001,
    CMD_SET_BOOK = 0x04200002,
    CMD_ADD_MANA = 0x04200003,
    CMD_ADD_FAME2 = 0x04200004,
    CMD_ADD_CHARM = 0x04200005,
    CMD_ADD_SIN = 0x04200006,
    CMD_ADD_MONEY = 0x04200007,
    CMD_GAIN_ITEM = 0x05100001,
    CMD_LOSE_ITEM = 0x05100002,
    CMD_SET_FLAG = 0x06300001,
    CMD_SELECT = 0x81100001,
    CMD_OPTION = 0x81100002,
    CMD_END_SELECT = 0x81000003,
    CMD_END_OPTION = 0x81000004,
    CMD_IF_ITEM = 0x82100004,
    CMD_IF_FLAG = 0x82500003,
    CMD_IF_DAY_COUNT = 0x82500005,
    CMD_IF_MONEY = 0x8250000C,
    CMD_ELSE = 0x82000001,
    CMD_END_IF = 0x82000002,
};

inline uint32_t CommandClass(uint32_t type) {
    return type >> 24;
}

// The story screen's step while an event runs; resumed by every waiting step.
int EventRunner();

// Payload readers: never past the payload; numbers that do not fit read 0.
// The text up to its zero byte (or the whole payload when it has none).
std::string PayloadText(const EventCommand* c);
// The little-endian i32 at the start.
int32_t PayloadInt(const EventCommand* c);
// Unsigned 16-bit word number index.
uint16_t PayloadWord(const EventCommand* c, int index);
// "name" or "name,count": the count after the comma read as a decimal
// integer (0 when it is no number), 1 without a comma.
void PayloadItem(const EventCommand* c, std::string* name, int32_t* count);

// The branch walks, on the running frame. After a false IF at the frame's
// cursor: the cursor goes past the matching Else or EndIf.
void SkipFalseBranch(RunnerFrame* frame);
// An Else reached at the end of a true branch: past the matching EndIf.
void SkipElseBranch(RunnerFrame* frame);
// The Select at command: registers its rows; true when it waits for a click.
bool BuildChoice(RunnerFrame* frame, const EventCommand* select);
// After a change of the shown language: the rows of the Select still
// waiting for its click are made again in the new language. Nothing when
// none waits.
void RemakeChoice();
// An EndOption: the cursor goes past the next EndSelect.
void SkipToEndSelect(RunnerFrame* frame);
