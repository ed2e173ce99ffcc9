// items.h: the item table of "prop.pro". Definitions are read once at
// start-up and never change; only each item's Held count does, and the set
// of held counts is the inventory.
#pragma once

#include <cstdint>
#include <string>

#include "draw/surface.h"
#include "ui/rect.h"

// The 32 number words of an item, in file order.
struct ItemNumbers {
    int32_t RefineHours; // hours refining it takes
    int32_t RefineLevel; // lowest ManaLevel at which refining succeeds
    int32_t ManaBonus;   // added to Mana per unit gained
    int32_t CharmBonus;
    int32_t FameBonus;
    int32_t Unused5;
    int32_t SinBonus;
    int32_t BuyPrice; // > 0: offered in the shop
    int32_t Unused8;
    int32_t SellPrice; // 0: cannot be sold
    int32_t Unused[22];
};
static_assert(sizeof(ItemNumbers) == 128);

struct Item {
    std::string Name;           // key of every look-up
    std::string Picture;        // in "img\propimg2.im4"; empty = absent
    std::string Ingredients[4]; // empty = absent
    int32_t IngredientCount = 0;
    std::string Description; // empty = absent
    ItemNumbers Numbers = {};
    int32_t Extra = 0;
    PlatformSurface* Icon = nullptr; // 44 x 44, no colour key; null if it could not be made
    int32_t Held = 0;
    Item* Next = nullptr; // the next item in table order
    // The description's shown form and the language it was made for
    // (ShownDescription).
    const char* Shown = nullptr;
    unsigned ShownGeneration = 0;
};

// The screens: the item's description as it is drawn in the shown language
// (language.h), made the first time it is asked for in that language.
const char* ShownDescription(Item* item);

// The boxes the screens draw a description in: the item panel's (with the
// game settings' line height), and those of the shop's buy page and of the
// result panels of gathering and of the workroom (with 20-pixel lines).
// yunmira-tool po check measures a translation in the same boxes.
constexpr BoxRect ItemPanelDescriptionBox{63, 400, 400, 480};
constexpr BoxRect ShopDescriptionBox{85, 206, 418, 480};
constexpr BoxRect ResultDescriptionBox{206, 351, 507, 412};
constexpr int PanelDescriptionLineHeight = 20;

// Start-up (after the settings): frees the table, then reads the file; items
// go in front as they are read, so the table runs from the file's last item
// to its first. A missing file shows "%s檔案不存在" and a damaged one the
// damaged-file message; either leaves the table as it was.
void LoadItemTable(const char* path);

// Exit: frees every item with its icon.
void FreeItemTable();

// The front of the table (the file's last item), or null.
Item* FirstItem();

// The first item in table order named exactly name, or null.
Item* FindItem(const char* name);
Item* FindItem(const std::string& name);

int CountItems();

// True when ingredient is null or one of item's present ingredients is
// named like it.
bool ItemUsesIngredient(const Item* item, const Item* ingredient);

// The workroom: the first item in table order made of exactly as many
// ingredients as are given (non-null) and using each of them.
Item* FindRecipe(const Item* a, const Item* b, const Item* c, const Item* d);

// An item chosen by the random generator, or null for an empty table.
Item* RandomItem();

// New game and before loading a save: every Held := 0.
void ClearItemCounts();

// Story commands and refining: Held += n and the stats gain n times the
// item's bonuses; a stat that became negative is set to 0.
void GainItem(Item* item, int n);

// The other screens (gathering, shop, tasks): Held += n without bonuses,
// kept inside the 32-bit range. Null is ignored.
void AddHeld(Item* item, int n);

// Makes the 44 x 44 icon surface of an item from its file pixels (blue,
// green, red, rows bottom-up), in the display's layout; null if it cannot
// be made.
PlatformSurface* MakeItemIcon(const uint8_t* pixels);
