// save_file.cpp: the slot files: layout, checks, the running game in and
// out, and the crash-safe write with its backup.
#include "game/save_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/byte_reader.h"
#include "game/items.h"
#include "platform/files.h"

// Moves a game between the running program's globals and the slot files. Saving runs from
// CaptureRunningGame, after which the caller supplies the header, through SaveFileBytes to
// WriteSaveSlot; loading runs from ReadSaveSlot, which falls back to the backup, to ApplySaveFile.
// SaveFile is the form in between, so a file is parsed whole before the running game is touched.
// The layout carries no field tags, so the reading and writing helpers must walk the same fields
// in the same order.
SlotHeader SlotHeaders[SAVE_SLOT_COUNT + 1];

namespace {

void ReadHeader(ByteReader* r, SlotHeader* h) {
    r->Bytes(h->Name, sizeof h->Name);
    h->Level = r->I32();
    h->Year = r->I32();
    h->Month = r->I32();
    h->Day = r->I32();
    h->Hour = r->I32();
    h->Minute = r->I32();
}

void WriteHeader(ByteWriter* w, const SlotHeader& h) {
    w->Bytes(h.Name, sizeof h.Name);
    for (int32_t v : {h.Level, h.Year, h.Month, h.Day, h.Hour, h.Minute})
        w->I32(v);
}

// The number fields of GameState in file order.
int32_t* StateNumbers(GameStateRecord* s, int i) {
    // ReadState and WriteState both go through this one list, so they cannot disagree on the
    // order. Moving an entry would give the numbers in existing saves another meaning. i must be 0
    // to 10.
    int32_t* const fields[11] = {&s->ManaLevel, &s->Mana,  &s->Fame,    &s->Charm,
                                 &s->Sin,       &s->Money, &s->Book,    &s->Month,
                                 &s->Hour,      &s->Day,   &s->DayCount};
    return fields[i];
}

void ReadState(ByteReader* r, GameStateRecord* s) {
    r->Bytes(s->FoxName, sizeof s->FoxName);
    r->Bytes(s->TaskName, sizeof s->TaskName);
    r->Bytes(s->SavedPlace, sizeof s->SavedPlace);
    r->Bytes(s->SavedEvent, sizeof s->SavedEvent);
    for (int i = 0; i < 11; ++i)
        *StateNumbers(s, i) = r->I32();
    r->Bytes(s->Reserved, sizeof s->Reserved);
}

void WriteState(ByteWriter* w, const GameStateRecord& state) {
    // StateNumbers hands out writable pointers, so the numbers are taken from a copy of the const
    // state.
    GameStateRecord s = state;
    w->Bytes(s.FoxName, sizeof s.FoxName);
    w->Bytes(s.TaskName, sizeof s.TaskName);
    w->Bytes(s.SavedPlace, sizeof s.SavedPlace);
    w->Bytes(s.SavedEvent, sizeof s.SavedEvent);
    for (int i = 0; i < 11; ++i)
        w->I32(*StateNumbers(&s, i));
    w->Bytes(s.Reserved, sizeof s.Reserved);
}

bool ReadSound(const std::string& name, SaveFile* out) {
    // False stands both for a file that could not be read and for bytes that do not parse;
    // ReadSaveSlot treats the two alike.
    std::vector<uint8_t> bytes;
    return ReadGameFile(name.c_str(), SAVE_FILE_MAX_BYTES, &bytes) && ParseSaveFile(bytes, out);
}

} // namespace

std::string SaveFileName(int slot) {
    if (slot == QUICK_SAVE_SLOT) return "quick.sav";
    char name[16];
    // Two digits at least, zero-padded: slot 3 gives "f03.sav".
    std::snprintf(name, sizeof name, "f%2.2d.sav", slot);
    return name;
}

std::string SaveBackupName(int slot) {
    return SaveFileName(slot) + ".bak";
}

bool ParseSaveFile(const std::vector<uint8_t>& bytes, SaveFile* out) {
    if (bytes.size() < SAVE_FIXED_BYTES || bytes.size() > SAVE_FILE_MAX_BYTES) return false;
    ByteReader r(bytes);
    // Everything is read into this local and moved to *out only at the end, which is what leaves
    // *out alone when a file is refused.
    SaveFile f;
    ReadHeader(&r, &f.Header);
    ReadState(&r, &f.State);
    for (uint16_t& flag : f.Flags) {
        const uint8_t* p = r.Take(2);
        // Low byte first whatever the machine's own order: the bytes 34 12 (hex) give 0x1234.
        if (p) flag = static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    // Each record takes at least its length and its count: 8 bytes.
    uint32_t count = r.Count(8);
    f.Items.reserve(count);
    // A failed read ends the loop at once; the check below then refuses the whole file, not just
    // the record it happened in.
    for (uint32_t i = 0; i < count && !r.failed; ++i) {
        SaveItemRecord& item = f.Items.emplace_back();
        r.String(&item.Name, nullptr, SAVE_NAME_MAX_BYTES);
        item.Held = r.I32();
    }
    if (r.failed) return false;
    // Kept so that SaveFileBytes can put them back: a file that is parsed and written again does
    // not lose its tail.
    f.Trailing.assign(bytes.begin() + static_cast<long>(r.pos), bytes.end());
    *out = std::move(f);
    return true;
}

std::vector<uint8_t> SaveFileBytes(const SaveFile& f) {
    ByteWriter w;
    // The 24 bytes per item are only an estimate for the reservation; longer names make the buffer
    // grow and do not change the output.
    w.out.reserve(SAVE_FIXED_BYTES + f.Items.size() * 24 + f.Trailing.size());
    WriteHeader(&w, f.Header);
    WriteState(&w, f.State);
    for (uint16_t flag : f.Flags) {
        uint8_t b[2] = {uint8_t(flag), uint8_t(flag >> 8)};
        w.Bytes(b, 2);
    }
    w.U32(static_cast<uint32_t>(f.Items.size()));
    for (const SaveItemRecord& item : f.Items) {
        w.String(item.Name);
        w.I32(item.Held);
    }
    w.Bytes(f.Trailing.data(), f.Trailing.size());
    return w.out;
}

void CaptureRunningGame(SaveFile* out) {
    out->State = GameState;
    std::memcpy(out->Flags, StoryFlags, sizeof out->Flags);
    out->Items.clear();
    out->Trailing.clear();
    // The name test matters for the whole save: ParseSaveFile refuses a file with one name over
    // the limit, so a single such item would make every other part of it unloadable.
    for (const Item* item = FirstItem(); item; item = item->Next)
        if (item->Held > 0 && !item->Name.empty() && item->Name.size() <= SAVE_NAME_MAX_BYTES)
            out->Items.push_back({item->Name, item->Held});
}

void ApplySaveFile(const SaveFile& f) {
    GameState = f.State;
    // No game lasts a million days, and its hour stays near 5..21: a
    // calendar beyond that comes from no game, and held to it the day
    // cycle's arithmetic stays far inside 32 bits.
    GameState.Hour = std::clamp(GameState.Hour, -SAVE_HOUR_LIMIT, SAVE_HOUR_LIMIT);
    GameState.Day = std::clamp(GameState.Day, -SAVE_DAY_LIMIT, SAVE_DAY_LIMIT);
    GameState.DayCount = std::clamp(GameState.DayCount, -SAVE_DAY_LIMIT, SAVE_DAY_LIMIT);
    // The game reads both as zero-terminated texts, and the place becomes
    // the current place that the map compares.
    GameState.SavedPlace[sizeof GameState.SavedPlace - 1] = 0;
    GameState.SavedEvent[sizeof GameState.SavedEvent - 1] = 0;
    std::memcpy(StoryFlags, f.Flags, sizeof StoryFlags);
    // The file lists only items that were held, so the counts must go first; otherwise items of
    // the game played before the load would stay in the bag.
    ClearItemCounts();
    for (const SaveItemRecord& record : f.Items) {
        if (record.Name.empty()) continue;
        // When a name occurs twice in the file, the later record's count stands.
        if (Item* item = FindItem(record.Name)) item->Held = record.Held;
    }
}

bool WriteSaveSlot(int slot, const std::vector<uint8_t>& bytes) {
    std::string name = SaveFileName(slot);
    std::vector<uint8_t> old;
    SaveFile check;
    // A damaged slot file does not replace a sound backup. The backup is a
    // second name of the previous file: its bytes are already on disk.
    if (ReadGameFile(name.c_str(), SAVE_FILE_MAX_BYTES, &old) && ParseSaveFile(old, &check) &&
        !LinkGameFile(name.c_str(), SaveBackupName(slot).c_str()))
        return false;
    // Also reached when the old file is absent or damaged; an existing backup then stays as it is.
    // The writer must put a new file under the name and not write into the old one, because after
    // the link the backup is that same file.
    return WriteGameFileAtomic(name.c_str(), bytes.data(), bytes.size());
}

SlotReadResult ReadSaveSlot(int slot, SaveFile* out) {
    std::string name = SaveFileName(slot);
    // A backup alone does not bring a slot back: it is tried only when the slot's own file exists
    // but cannot be read or parsed.
    if (!GameFileExists(name.c_str())) return SLOT_EMPTY;
    if (ReadSound(name, out)) return SLOT_SOUND;
    if (ReadSound(SaveBackupName(slot), out)) return SLOT_FROM_BACKUP;
    return SLOT_DAMAGED;
}

SlotHeader ReadSaveSlotHeader(int slot) {
    SaveFile f;
    SlotReadResult result = ReadSaveSlot(slot, &f);
    if (result == SLOT_SOUND || result == SLOT_FROM_BACKUP) return f.Header;
    SlotHeader header = {};
    std::vector<uint8_t> bytes;
    if (result == SLOT_DAMAGED &&
        ReadGameFile(SaveFileName(slot).c_str(), SAVE_FILE_MAX_BYTES, &bytes) &&
        bytes.size() >= SAVE_HEADER_BYTES) {
        // The header stands at the front of the file, so it can be read even when the state or
        // items behind it are damaged. With fewer than 152 bytes it stays all zero.
        ByteReader r(bytes);
        ReadHeader(&r, &header);
    }
    return header;
}
