// event_runner.cpp: one call of the EventRunner and the commands of the
// table that do not branch.
#include "story/event_runner.h"

#include <string>

#include "audio/sound.h"
#include "game/game_state.h"
#include "game/items.h"
#include "platform/big5.h"
#include "platform/message_box.h"
#include "screens/screens.h"
#include "story/seen_pages.h"
#include "story/shown_text.h"
#include "story/story_screen.h"

namespace {

// A stat after an addition that made it negative is 0.
void AddClamped(int32_t* stat, int32_t value) {
    // The sum is made in 64 bits because two int32 values can overflow: 30 with -50 gives -20 and
    // is stored as 0, while a sum above INT32_MAX stays at INT32_MAX.
    int64_t v = int64_t{*stat} + value;
    if (v < 0) v = 0;
    if (v > INT32_MAX) v = INT32_MAX;
    *stat = static_cast<int32_t>(v);
}

// Book is replaced by the value as it stands; the other stats add it through AddClamped. A payload
// too short for a number therefore leaves those unchanged but sets Book to 0.
void StatCommand(const EventCommand* c) {
    int32_t value = PayloadInt(c);
    switch (c->Type) {
    case CMD_ADD_FAME:
    case CMD_ADD_FAME2:
        AddClamped(&GameState.Fame, value);
        break;
    case CMD_SET_BOOK:
        GameState.Book = value;
        break;
    case CMD_ADD_MANA:
        AddClamped(&GameState.Mana, value);
        break;
    case CMD_ADD_CHARM:
        AddClamped(&GameState.Charm, value);
        break;
    case CMD_ADD_SIN:
        AddClamped(&GameState.Sin, value);
        break;
    case CMD_ADD_MONEY:
        AddClamped(&GameState.Money, value);
        break;
    default:
        break;
    }
}

void ItemCommand(const EventCommand* c) {
    std::string name;
    int32_t count = 0;
    PayloadItem(c, &name, &count);
    Item* item = FindItem(name);
    if (!item) {
        PlatformMessageBox(MessageText("找不到這個道具"), GameCaption, MB_OK);
        return;
    }
    if (c->Type == CMD_GAIN_ITEM) {
        GainItem(item, count);
    } else if (c->Type == CMD_LOSE_ITEM) {
        // Losing 5 of 3 held leaves 0. A negative count raises the number held, which is why the
        // upper bound is checked too.
        int64_t held = int64_t{item->Held} - count;
        item->Held = held < 0 ? 0 : held > INT32_MAX ? INT32_MAX : static_cast<int32_t>(held);
    }
}

void SetFlagCommand(const EventCommand* c) {
    // Word 0 is the flag's number and word 1 its new value.
    uint16_t n = PayloadWord(c, 0);
    // The flags end at 119: a larger number names nothing and is ignored.
    if (n < STORY_FLAG_COUNT) StoryFlags[n] = PayloadWord(c, 1);
}

bool IfItemTrue(const EventCommand* c) {
    std::string name;
    int32_t count = 0;
    PayloadItem(c, &name, &count);
    const Item* item = FindItem(name);
    if (!item) {
        // The answer does not matter: the test is false either way.
        PlatformMessageBox(MessageText("沒有這個道具"), GameCaption, MB_OKCANCEL);
        return false;
    }
    // A payload without a comma gives a count of 1, so a bare name asks for at least one held.
    return item->Held >= count;
}

// Word 2 of the payload picks the comparison (0 equal, 1 greater, 2 less) and word 3 is the
// operand, 0 to 65535. With Money 500, word 2 as 1 and word 3 as 300, the test is 500 > 300 and
// true. Any other comparison code is false.
bool IfValueTrue(const EventCommand* c) {
    int64_t subject = 0;
    switch (c->Type) {
    case CMD_IF_FLAG: {
        // Only the flag test uses word 1. A number past the last flag reads as 0, so comparing it
        // for equality with 0 is true.
        uint16_t n = PayloadWord(c, 1);
        subject = n < STORY_FLAG_COUNT ? StoryFlags[n] : 0;
        break;
    }
    case 0x82500005:
        subject = GameState.DayCount;
        break;
    case 0x82500006:
        subject = int64_t{GameState.Mana} + GameState.Fame;
        break;
    case 0x82500007:
        subject = GameState.Book;
        break;
    case 0x82500008:
        subject = GameState.Mana;
        break;
    case 0x82500009:
        subject = GameState.Fame;
        break;
    case 0x8250000A:
        subject = GameState.Charm;
        break;
    case 0x8250000B:
        subject = GameState.Sin;
        break;
    case 0x8250000C:
        subject = GameState.Money;
        break;
    default:
        break;
    }
    int64_t operand = PayloadWord(c, 3);
    switch (PayloadWord(c, 2)) {
    case 0:
        return subject == operand;
    case 1:
        return subject > operand;
    case 2:
        return subject < operand;
    default:
        return false;
    }
}

bool IsIfValue(uint32_t type) {
    // 0x82500004 lies between the flag test and this range, so it is not evaluated.
    return type == CMD_IF_FLAG || (type >= CMD_IF_DAY_COUNT && type <= CMD_IF_MONEY);
}

// Executes one command; true when it waits.
bool Execute(RunnerFrame* frame, const EventCommand* c) {
    uint32_t type = c->Type;
    // The class is the top byte: 0x04200003 gives 0x04 and goes to StatCommand. Classes not
    // handled here fall through to the switch on the full code.
    switch (CommandClass(type)) {
    case 0x01:
        SetPictureLayer(type, PayloadText(c).c_str());
        return false;
    case 0x04:
        StatCommand(c);
        return false;
    case 0x05:
        ItemCommand(c);
        return false;
    case 0x07: {
        std::string text = PayloadText(c);
        ShowDialogueText(ShownStoryText(frame->Event, c, text), text.c_str());
        return true;
    }
    default:
        break;
    }
    switch (type) {
    case CMD_PLAY_STORY_MUSIC:
        PlayMusic(("storywav\\" + PayloadText(c)).c_str(), 1);
        return false;
    case CMD_PLAY_STORY_SOUND:
        PlaySoundFile(("storywav\\" + PayloadText(c)).c_str(), 0);
        return false;
    case CMD_END_WITH_ENDING_VIDEO:
        // Returning true ends this call with no command left. The next EventRunner call then finds
        // the null cursor and, if this is the last frame, installs PlayEndingVideo as the screen.
        frame->Return = PlayEndingVideo;
        frame->Cursor = nullptr;
        return true;
    case CMD_SHOW_LARGE_PICTURE:
        StartLargePicture(PayloadText(c).c_str());
        return true;
    case CMD_PLAY_STORY_VIDEO:
        StartStoryVideo(PayloadText(c).c_str());
        return true;
    case CMD_SET_FLAG:
        SetFlagCommand(c);
        return false;
    case CMD_SELECT:
        return BuildChoice(frame, c);
    case CMD_END_OPTION:
        SkipToEndSelect(frame);
        return false;
    case CMD_IF_ITEM:
        // The cursor already stands behind the IF, which is where the walk to the matching Else or
        // EndIf begins.
        if (!IfItemTrue(c)) SkipFalseBranch(frame);
        return false;
    case CMD_ELSE:
        SkipElseBranch(frame);
        return false;
    default:
        // Other IF codes are not evaluated: what follows runs as if true.
        if (IsIfValue(type) && !IfValueTrue(c)) SkipFalseBranch(frame);
        return false;
    }
}

} // namespace

int EventRunner() {
    RunnerFrame* frame = RunningEvent();
    if (!frame) return 0;
    while (frame->Cursor) {
        const EventCommand* c = frame->Cursor;
        // The cursor moves on before the command runs, because branch commands set it themselves;
        // advancing afterwards would undo their jump. It also means a waiting command is not
        // repeated when the runner resumes.
        frame->Cursor = CommandAfter(frame->Event, c);
        if (Execute(frame, c)) return 0;
        // The top frame is fetched again, since the loop must go on with whatever the stack holds
        // after the command.
        frame = RunningEvent();
        if (!frame) return 0;
    }
    // An event with another below it just gives way: its Return is not used, and the next call
    // continues the lower frame at its saved cursor.
    if (RunnerStack.size() > 1) {
        RunnerStack.pop_front();
        return 0;
    }
    // Return is read before StopAllEvents, which pops the frame that holds it.
    SetScreen(frame->Return);
    StopAllEvents();
    // What was read in the event is kept when it ends.
    SaveSeenPages();
    return 0;
}
