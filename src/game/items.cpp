// items.cpp: the item table.
#include "game/items.h"

#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/data_file.h"
#include "game/game_state.h"
#include "game/item_file.h"
#include "game/random.h"
#include "lang/language.h"
#include "lang/po_context.h"

namespace {

// The table in table order; each item's Next links the same order.
std::vector<std::unique_ptr<Item>> Table;
// Name -> first item of that name in table order.
std::unordered_map<std::string, Item*> Index;

// A prop.pro holds a few hundred items of about 6 KB each.
constexpr size_t MAX_ITEM_FILE_BYTES = 256u << 20;

// Adds n times bonus to a stat and keeps the result within 0 and the 32-bit maximum. The sum is
// done in 64 bits because the product alone can exceed 32 bits. With a stat of 10, n = 3 and bonus
// -5 the sum is -5, so 0 is stored.
void AddBonus(int32_t* stat, int n, int32_t bonus) {
    int64_t v = int64_t(*stat) + int64_t(n) * bonus;
    if (v < 0) v = 0;
    if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
    *stat = static_cast<int32_t>(v);
}

} // namespace

void FreeItemTable() {
    // Icon is a raw pointer that Item does not release itself, so the surfaces must go before the
    // items holding them.
    for (std::unique_ptr<Item>& item : Table)
        DestroySurface(item->Icon);
    Table.clear();
    // Index points into the items just freed, so the two are emptied together.
    Index.clear();
}

void LoadItemTable(const char* path) {
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(path, MAX_ITEM_FILE_BYTES, &bytes)) return;
    ItemFile file;
    if (!ParseItemFile(bytes, &file)) {
        ReportDamagedFile(path);
        return;
    }
    // Item pointers handed out before this point dangle afterwards.
    FreeItemTable();
    Table.reserve(file.Records.size());
    // Each record read goes in front: the table runs from the last record.
    for (size_t i = file.Records.size(); i-- > 0;) {
        ItemFileRecord& rec = file.Records[i];
        auto item = std::make_unique<Item>();
        item->Name = std::move(rec.Name);
        item->Picture = std::move(rec.Picture);
        item->Description = std::move(rec.Description);
        // Both sides are 32 words in file order (128 bytes), so the block copies straight onto the
        // named fields.
        std::memcpy(&item->Numbers, rec.Numbers, sizeof item->Numbers);
        for (int k = 0; k < 4; ++k) {
            item->Ingredients[k] = std::move(rec.Ingredients[k]);
            if (!item->Ingredients[k].empty()) ++item->IngredientCount;
        }
        item->Extra = rec.Extra;
        item->Icon = MakeItemIcon(rec.IconPixels.data());
        // Runs before the push, while back() is still the previous item. File records A, B, C give
        // C -> B -> A, and A keeps a null Next.
        if (!Table.empty()) Table.back()->Next = item.get();
        // The first in table order stays; nameless items are found by no name.
        if (!item->Name.empty()) Index.emplace(item->Name, item.get());
        // The move empties item, so the link and the index entry must be made first.
        Table.push_back(std::move(item));
    }
}

Item* FirstItem() {
    return Table.empty() ? nullptr : Table.front().get();
}

Item* FindItem(const std::string& name) {
    auto it = Index.find(name);
    return it == Index.end() ? nullptr : it->second;
}

Item* FindItem(const char* name) {
    // A std::string must not be built from a null pointer.
    return name ? FindItem(std::string(name)) : nullptr;
}

int CountItems() {
    return static_cast<int>(Table.size());
}

bool ItemUsesIngredient(const Item* item, const Item* ingredient) {
    if (!ingredient) return true;
    for (const std::string& s : item->Ingredients)
        if (!s.empty() && s == ingredient->Name) return true;
    return false;
}

// A null argument passes ItemUsesIngredient, so the count comparison is what rejects larger
// recipes: with two given, an item of three ingredients fails. Four nulls find the first item that
// has no ingredients.
Item* FindRecipe(const Item* a, const Item* b, const Item* c, const Item* d) {
    int given = (a != nullptr) + (b != nullptr) + (c != nullptr) + (d != nullptr);
    for (Item* item = FirstItem(); item; item = item->Next)
        if (item->IngredientCount == given && ItemUsesIngredient(item, a) &&
            ItemUsesIngredient(item, b) && ItemUsesIngredient(item, c) &&
            ItemUsesIngredient(item, d))
            return item;
    return nullptr;
}

Item* RandomItem() {
    // Also keeps the remainder below from dividing by zero.
    if (Table.empty()) return nullptr;
    return Table[static_cast<size_t>(NextRandom()) % Table.size()].get();
}

void ClearItemCounts() {
    for (std::unique_ptr<Item>& item : Table)
        item->Held = 0;
}

void AddHeld(Item* item, int n) {
    if (!item) return;
    // A negative n takes units away; the result is held to the 32-bit limits, not to 0.
    int64_t held = int64_t(item->Held) + n;
    if (held > std::numeric_limits<int32_t>::max()) held = std::numeric_limits<int32_t>::max();
    if (held < std::numeric_limits<int32_t>::min()) held = std::numeric_limits<int32_t>::min();
    item->Held = static_cast<int32_t>(held);
}

void GainItem(Item* item, int n) {
    if (!item) return;
    AddHeld(item, n);
    AddBonus(&GameState.Mana, n, item->Numbers.ManaBonus);
    AddBonus(&GameState.Fame, n, item->Numbers.FameBonus);
    AddBonus(&GameState.Charm, n, item->Numbers.CharmBonus);
    AddBonus(&GameState.Sin, n, item->Numbers.SinBonus);
}

const char* ShownDescription(Item* item) {
    if (!ShownAsUtf8()) return item->Description.c_str();
    // Looked up again only when the language generation has changed since the stored pointer was
    // fetched.
    if (!item->Shown || item->ShownGeneration != LanguageGeneration()) {
        item->Shown = GameText(ItemDescriptionContext(item->Name), item->Description.c_str());
        item->ShownGeneration = LanguageGeneration();
    }
    return item->Shown;
}
