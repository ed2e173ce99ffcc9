// event_choice.cpp: which resident event runs now at a place.
#include <string_view>

#include "game/game_state.h"
#include "game/items.h"
#include "story/event_store.h"

namespace {

// The place is measured once per choice, so most events fail on a length.
bool PlaceMatches(const StoryEvent& e, const std::string_view* place) {
    if (e.Place.empty() && e.AltPlace.empty()) return true;
    if (!place) return false;
    return (!e.Place.empty() && e.Place == *place) || (!e.AltPlace.empty() && e.AltPlace == *place);
}

bool Qualifies(const StoryEvent& e, const std::string_view* place) {
    const uint16_t* c = e.Conditions;
    if (!PlaceMatches(e, place)) return false;
    if (c[COND_MONTH] && c[COND_MONTH] != GameState.Month) return false;
    if (c[COND_DAY] && c[COND_DAY] != GameState.Day) return false;
    if (c[COND_HOUR_FROM] && c[COND_HOUR_TO] &&
        !(c[COND_HOUR_FROM] <= GameState.Hour && GameState.Hour < c[COND_HOUR_TO]))
        return false;
    // An item the table lacks does not disqualify; one held 0 times does.
    for (const std::string& name : e.RequiredItemNames) {
        const Item* item = FindItem(name);
        if (item && item->Held <= 0) return false;
    }
    for (uint8_t n : e.FlagChecks)
        if (c[n] != StoryFlags[n]) return false;
    return true;
}

} // namespace

StoryEvent* ChooseEventForPlace(const char* place) {
    std::string_view name = place ? place : "";
    const std::string_view* given = place ? &name : nullptr;
    StoryEvent* best = nullptr;
    for (StoryEvent& e : ResidentEvents) {
        if (!Qualifies(e, given)) continue;
        // Only a larger priority replaces: on a tie the first met stays.
        if (!best || e.Conditions[COND_PRIORITY] > best->Conditions[COND_PRIORITY]) best = &e;
    }
    return best;
}
