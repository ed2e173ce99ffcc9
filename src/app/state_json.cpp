// state_json.cpp: the state JSON. Each subsystem's keys are written by one
// block below.
#include "app/state_json.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "app/comforts.h"
#include "app/json.h"
#include "app/mainloop.h"
#include "audio/sound.h"
#include "audio/video.h"
#include "game/game_state.h"
#include "game/items.h"
#include "game/play_time.h"
#include "game/save_file.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "platform/text_input.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "story/history.h"
#include "story/seen_pages.h"
#include "story/skip.h"
#include "story/story_screen.h"
#include "ui/hotregion.h"
#include "ui/notice.h"

namespace {

// A shown text (dialogue, choices, notices) in UTF-8: it is UTF-8 already
// in a translation.
std::string ShownUtf8(const std::string& shown) {
    return ShownAsUtf8() ? shown : Utf8FromBig5(shown);
}

// Builds one JSON object describing the running game from the globals and query functions of its
// subsystems. StateJson opens the root object and hands it to the Write functions one after
// another; they all append to the same string, so the order of calls is the order of the keys, and
// a nested object or array has to be finished before the next key is begun. What is absent is
// written as null instead of being left out, so the top-level keys are the same in every state.
// Game text is held in Big5 and passes through Utf8FromBig5 on its way out.
void NameOrNull(JsonObject* o, const char* key, const char* name) {
    if (name)
        o->String(key, name);
    else
        o->Null(key);
}

void WriteMessages(JsonObject* o) {
    o->Key("messages");
    // The array is written by hand into the string that the object itself appends to. It must
    // therefore stand directly between its key and the next key; the other arrays below follow the
    // same pattern.
    std::string* out = o->out;
    *out += '[';
    // The comma goes before every element but the first, so an empty log gives [] and no comma is
    // left at the end.
    bool first = true;
    for (const PlatformMessageRecord& m : PlatformMessageLog()) {
        if (!first) *out += ',';
        first = false;
        JsonObject box(out);
        box.String("caption", Utf8FromBig5(m.caption));
        box.String("text", Utf8FromBig5(m.text));
        box.Close();
    }
    *out += ']';
}

void WriteSound(JsonObject* o) {
    if (CurrentMusic)
        o->String("music", Utf8FromBig5(CurrentMusic->fileName));
    else
        o->Null("music");
    // With no current music the pointer is null and SoundBufferPlaying returns 0, so this is false
    // while "music" is null.
    o->Bool("music_playing", SoundBufferPlaying(CurrentMusic) != 0);
    o->Key("sounds_playing");
    std::string* out = o->out;
    *out += '[';
    bool first = true;
    for (const SoundEntry& e : SoundList) {
        // The music has its own keys above and is left out here. SoundBufferPlaying is asked
        // rather than IsSoundPlaying, which answers 0 while effects are off, although a sound
        // begun earlier may still be heard.
        if (&e == CurrentMusic || !SoundBufferPlaying(&e)) continue;
        if (!first) *out += ',';
        first = false;
        JsonAppendString(out, Utf8FromBig5(e.fileName));
    }
    *out += ']';
    o->Bool("music_on", MusicEnabled() != 0);
    o->Bool("effects_on", EffectsEnabled() != 0);
    if (const char* video = PlayingVideoPath())
        o->String("video", Utf8FromBig5(video));
    else
        o->Null("video");
}

// The story screen: its step, the dialogue (whole, and from the page shown
// on) and the choice rows registered now.
void WriteStory(JsonObject* o) {
    bool story = (ScreenTraitsOf(CurrentScreenProc) & ScreenRunsStory) != 0;
    NameOrNull(o, "story_step", story ? ProcName(StoryStepProc) : nullptr);
    bool talking = ScreenNow(ScreenDrawsDialogue);
    if (talking) {
        o->String("dialogue", ShownUtf8(DialogueBuffer));
        o->String("dialogue_page", ShownUtf8(DialoguePage ? DialoguePage : ""));
    } else {
        o->Null("dialogue");
        o->Null("dialogue_page");
    }
    o->Number("pages_shown", DialoguePagesShown);
    o->Key("choices");
    std::string* out = o->out;
    *out += '[';
    bool first = true;
    for (int i = 0; i < HotRegionCount; ++i) {
        if (!HotRegionTable[i].Image || HotRegionTable[i].Image != ChoiceTexts[i].c_str()) continue;
        if (!first) *out += ',';
        first = false;
        JsonAppendString(out, ShownUtf8(ChoiceTexts[i]));
    }
    *out += ']';
}

// The menu-like screens' step and draw procedures, the fox's place and the
// hovered hot region.
void WriteScreens(JsonObject* o) {
    NameOrNull(o, "step", ProcName(StepProc));
    NameOrNull(o, "draw", ProcName(DrawProc));
    if (CurrentPlace)
        o->String("place", Utf8FromBig5(CurrentPlace));
    else
        o->Null("place");
    o->Number("hover", HoverIndex);
}

// The workroom's ingredients or the shop's goods, and the refining clock
// while the furnace burns.
void WritePlaces(JsonObject* o) {
    o->Key("work_list");
    std::string* out = o->out;
    *out += '[';
    for (int i = 0; i < 8; ++i) {
        if (i) *out += ',';
        if (WorkList[i])
            JsonAppendString(out, Utf8FromBig5(WorkList[i]->Name));
        else
            *out += "null";
    }
    *out += ']';
    if (ScreenNow(ScreenRefining))
        o->Number("refining_ms", Furnace.Remaining);
    else
        o->Null("refining_ms");
}

// The item panel: the item under the mouse and, while the panel is shown,
// its page.
void WriteItemPanel(JsonObject* o) {
    if (SelectedItem)
        o->String("selected_item", Utf8FromBig5(SelectedItem->Name));
    else
        o->Null("selected_item");
    // The early return is possible because the panel is the last key of this function; a key added
    // below it would vanish whenever the panel is hidden.
    if (!ItemPanelShown()) {
        o->Null("item_panel");
        return;
    }
    o->Key("item_panel");
    JsonObject panel(o->out);
    panel.Number("first_row", ItemPanel.FirstRow);
    panel.Number("last_first_row", ItemPanel.LastFirstRow);
    panel.Close();
}

// The game state, the story flags, the held items and the running event.
void WriteGameState(JsonObject* o) {
    // Copies a fixed-size field up to its first zero byte, or whole when it has none, so a
    // completely filled field is not read past its end. The size must be that of the array, hence
    // the sizeof at each call.
    auto text = [&](const char* key, const char* field, size_t size) {
        o->String(key, Utf8FromBig5(std::string(field, std::find(field, field + size, '\0'))));
    };
    text("fox_name", GameState.FoxName, sizeof GameState.FoxName);
    text("task", GameState.TaskName, sizeof GameState.TaskName);
    text("saved_place", GameState.SavedPlace, sizeof GameState.SavedPlace);
    text("saved_event", GameState.SavedEvent, sizeof GameState.SavedEvent);
    o->Number("mana_level", GameState.ManaLevel);
    o->Number("mana", GameState.Mana);
    o->Number("fame", GameState.Fame);
    o->Number("charm", GameState.Charm);
    o->Number("sin", GameState.Sin);
    o->Number("money", GameState.Money);
    o->Number("book", GameState.Book);
    o->Number("month", GameState.Month);
    o->Number("day", GameState.Day);
    o->Number("hour", GameState.Hour);
    o->Number("day_count", GameState.DayCount);
    o->Key("flags");
    std::string* out = o->out;
    *out += '[';
    for (int i = 0; i < STORY_FLAG_COUNT; ++i) {
        if (i) *out += ',';
        *out += std::to_string(StoryFlags[i]);
    }
    *out += ']';
    // Items in table order; of two items with one name, the one a look-up
    // finds.
    o->Key("items");
    JsonObject items(out);
    // Keeps the keys of the nested object unique. Two held items of one name with counts 2 and 5
    // give a single key with 2, the first in table order. An item not held is not entered in the
    // set, since the count is tested first.
    std::set<std::string> written;
    for (const Item* item = FirstItem(); item; item = item->Next)
        if (item->Held != 0 && written.insert(item->Name).second)
            items.Number(Utf8FromBig5(item->Name).c_str(), item->Held);
    items.Close();
    const RunnerFrame* running = RunningEvent();
    if (running && running->Name)
        o->String("running_event", Utf8FromBig5(running->Name));
    else
        o->Null("running_event");
}

// Every hot region in use: the map's places, the buttons of any screen.
void WriteRegions(JsonObject* o) {
    o->Key("regions");
    std::string* out = o->out;
    *out += '[';
    bool first = true;
    for (int i = 0; i < HotRegionCount; ++i) {
        if (!HotRegionInUse(i)) continue;
        const HotRegion& r = HotRegionTable[i];
        if (!first) *out += ',';
        first = false;
        JsonObject e(out);
        e.Number("index", i);
        e.Number("x", r.X);
        e.Number("y", r.Y);
        e.Number("right", r.Right);
        e.Number("bottom", r.Bottom);
        e.Close();
    }
    *out += ']';
}

// The port's comforts: the dialogue history held (oldest first), the first
// entry the open panel shows, auto-advance, the notice shown, the last
// screenshot written, the pages read, skipping, the play time and the
// volumes.
void WriteComforts(JsonObject* o) {
    o->Key("history");
    std::string* out = o->out;
    *out += '[';
    for (size_t i = 0; i < DialogueHistory.size(); ++i) {
        if (i) *out += ',';
        JsonObject e(out);
        const HistoryEntry& h = DialogueHistory[i];
        e.String("text", h.Writing.Utf8 ? h.Text : Utf8FromBig5(h.Text));
        e.Bool("choice", h.Choice);
        e.Close();
    }
    *out += ']';
    if (ScreenNow(ScreenHistoryPanel)) {
        o->Number("history_first", HistoryFirst);
        o->Number("history_last_first", HistoryLastFirst());
    } else {
        o->Null("history_first");
        o->Null("history_last_first");
    }
    o->Bool("auto_advance", AutoAdvanceOn);
    if (NoticeShowing())
        o->String("notice", ShownUtf8(NoticeText));
    else
        o->Null("notice");
    if (!LastScreenshot.empty())
        o->String("screenshot", Utf8FromBig5(LastScreenshot));
    else
        o->Null("screenshot");
    o->Number("seen_pages", static_cast<long long>(SeenPageCount()));
    o->Bool("skipping", SkippingNow());
    o->Number("play_time_ms", static_cast<long long>(PlayTimeMs));
    o->Key("volumes");
    JsonObject volumes(o->out);
    volumes.Number("music", Volume(VOLUME_MUSIC));
    volumes.Number("effects", Volume(VOLUME_EFFECTS));
    volumes.Number("video", Volume(VOLUME_VIDEO));
    volumes.Close();
}

// The slot headers as the game holds them: read when a save or load screen
// opens, updated by every save and load.
void WriteSlots(JsonObject* o) {
    o->Key("slots");
    std::string* out = o->out;
    *out += '[';
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot) {
        if (slot) *out += ',';
        const SlotHeader& h = SlotHeaders[slot];
        // Level 0 marks an empty slot. It is written as null, not skipped, so the array keeps
        // SAVE_SLOT_COUNT elements and a position is the slot number.
        if (!h.Level) {
            *out += "null";
            continue;
        }
        JsonObject e(out);
        // The length is bounded by the field, so a name without a terminating zero stays within
        // it.
        e.String("name", Utf8FromBig5(std::string(h.Name, strnlen(h.Name, sizeof h.Name))));
        e.Number("level", h.Level);
        char date[80];
        // Zero padding gives small numbers a fixed width: year 3, month 4, day 5, 6:07 becomes
        // "0003-04-05 06:07".
        std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d", h.Year, h.Month, h.Day, h.Hour,
                      h.Minute);
        e.String("date", date);
        e.Close();
    }
    *out += ']';
}

} // namespace

std::string StateJson() {
    std::string out;
    JsonObject o(&out);
    o.Number("frame", FrameCount);
    NameOrNull(&o, "screen", ProcName(CurrentScreenProc));
    WriteScreens(&o);
    WritePlaces(&o);
    WriteItemPanel(&o);
    WriteGameState(&o);
    WriteSound(&o);
    WriteStory(&o);
    WriteRegions(&o);
    WriteComforts(&o);
    o.Number("shown", static_cast<long long>(PlatformPicturesShown()));
    o.Bool("text_input", PlatformTextInputOn());
    if (PlatformComposition().empty())
        o.Null("composition");
    else
        o.String("composition", Utf8FromBig5(PlatformComposition()));
    WriteSlots(&o);
    WriteMessages(&o);
    // The root is closed after the last key and before the newline, which makes the result one
    // complete object followed by a line end.
    o.Close();
    out += '\n';
    return out;
}
