// runner_branches.cpp: the forward walks of IF/ELSE/ENDIF and of Select.
#include "game/settings.h"
#include "platform/big5.h"
#include "platform/message_box.h"
#include "story/event_runner.h"
#include "story/event_store.h"
#include "story/shown_text.h"
#include "story/story_screen.h"
#include "ui/hotregion.h"

namespace {

// Commands by index, so that the walks can step over two at once.
struct Walk {
    const StoryEvent* event;
    size_t at; // index of the command looked at; == count when run out
    size_t Count() const { return event->Commands.size(); }
    bool Done() const { return at >= Count(); }
    const EventCommand& Command() const { return event->Commands[at]; }
    const EventCommand* After() const {
        return at + 1 < Count() ? &event->Commands[at + 1] : nullptr;
    }
};

size_t IndexOf(const StoryEvent* e, const EventCommand* c) {
    return c ? static_cast<size_t>(c - e->Commands.data()) : e->Commands.size();
}

// An Else whose next command is of class 0x82: the walk resumes with the
// third command after the Else, the two in between unseen.
bool JumpsOverTwo(const Walk& w) {
    return w.at + 1 < w.Count() && CommandClass(w.event->Commands[w.at + 1].Type) == 0x82;
}

void Report(const char* text) {
    PlatformMessageBox(MessageText(text), GameCaption, MB_OK);
}

} // namespace

namespace {

// Moves the cursor past the END_IF that closes the open branch, or past an
// ELSE of the same level when stopAtElse; reports missing when neither comes.
void SkipBranch(RunnerFrame* frame, bool stopAtElse, const char* missing) {
    Walk w{frame->Event, IndexOf(frame->Event, frame->Cursor)};
    int depth = 0;
    while (!w.Done()) {
        uint32_t type = w.Command().Type;
        if (type == CMD_END_IF) {
            if (depth <= 0) {
                frame->Cursor = w.After();
                return;
            }
            --depth;
        } else if (type == CMD_ELSE) {
            if (stopAtElse && depth == 0) {
                frame->Cursor = w.After();
                return;
            }
            if (JumpsOverTwo(w)) {
                w.at += 3;
                continue;
            }
        } else if (CommandClass(type) == 0x82) {
            ++depth;
        }
        ++w.at;
    }
    Report(missing);
}

// The rows registered last: their event and, for each row, the index of
// the command whose text it shows (Count() for none), to make them again in
// another language.
const StoryEvent* RowsEvent = nullptr;
size_t RowSources[HotRegionCount] = {};

} // namespace

void SkipFalseBranch(RunnerFrame* frame) {
    SkipBranch(frame, true, "找不到ELSE或ENDIF");
}

void SkipElseBranch(RunnerFrame* frame) {
    SkipBranch(frame, false, "這個事件沒有結尾");
}

bool BuildChoice(RunnerFrame* frame, const EventCommand* select) {
    HoverIndex = -1;
    ClearHotRegions();
    for (const EventCommand*& option : ChoiceCommands)
        option = nullptr;
    const int32_t* tr = GameSettings.TextRect;
    const int32_t left = tr[0], top = tr[1], width = tr[2] - tr[0];
    const int32_t lineHeight = GameSettings.LineHeight;
    int row = 0;
    auto registerRow = [&](const EventCommand* c, const EventCommand* option, int32_t height) {
        int64_t y = int64_t{top} + int64_t{row} * lineHeight;
        if (row < HotRegionCount) {
            ChoiceTexts[row] = ShownStoryText(frame->Event, c, PayloadText(c));
            RowSources[row] = IndexOf(frame->Event, c);
            ChoiceCommands[row] = option;
            SetHotRect(row, ChoiceTexts[row].c_str(), nullptr, left, static_cast<int32_t>(y),
                       BoxRect{0, 0, width, height});
        }
        ++row;
    };
    RowsEvent = frame->Event;
    for (size_t& source : RowSources)
        source = frame->Event->Commands.size();
    for (Walk w{frame->Event, IndexOf(frame->Event, select)}; !w.Done(); ++w.at) {
        const EventCommand* c = &w.Command();
        switch (c->Type) {
        case CMD_END_SELECT:
            StoryStepProc = ChoiceStep;
            StoryDrawProc = ChoiceDraw;
            return true;
        case CMD_SELECT:
            if (row > 0) {
                Report("重複選項");
                return false;
            }
            if (!PayloadText(c).empty()) registerRow(c, nullptr, 0);
            break;
        case CMD_OPTION:
            if (c->Length == 0) {
                Report("沒定義文字");
                return false;
            }
            registerRow(c, c, lineHeight);
            break;
        default:
            break;
        }
    }
    Report("沒有Select選項尾");
    return false;
}

void RemakeChoice() {
    // The rows wait while the running event is theirs and the hot regions
    // still show their texts. The commands are looked up in the running
    // event, so that no row outlives the event it was made from.
    const RunnerFrame* frame = RunningEvent();
    if (!frame || !frame->Event || frame->Event != RowsEvent) return;
    const StoryEvent* event = frame->Event;
    for (int row = 0; row < HotRegionCount; ++row) {
        HotRegion& r = HotRegionTable[row];
        if (RowSources[row] >= event->Commands.size() || !r.Image ||
            r.Image != ChoiceTexts[row].c_str())
            continue;
        const EventCommand* c = &event->Commands[RowSources[row]];
        ChoiceTexts[row] = ShownStoryText(event, c, PayloadText(c));
        r.Image = ChoiceTexts[row].c_str();
    }
}

void SkipToEndSelect(RunnerFrame* frame) {
    for (Walk w{frame->Event, IndexOf(frame->Event, frame->Cursor)}; !w.Done(); ++w.at) {
        if (w.Command().Type == CMD_END_SELECT) {
            frame->Cursor = w.After();
            return;
        }
    }
}
