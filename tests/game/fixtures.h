// fixtures.h: small data files for the game tests, made with the game's own
// writers.
#pragma once

#include <string>
#include <vector>

#include "game/item_file.h"
#include "platform/big5.h"

struct ItemDef {
    const char* name; // UTF-8
    std::vector<const char*> ingredients;
    int mana = 0, charm = 0, fame = 0, sin = 0;
    ItemDef(const char* n, std::vector<const char*> i = {}, int m = 0, int c = 0, int f = 0,
            int s = 0)
        : name(n), ingredients(std::move(i)), mana(m), charm(c), fame(f), sin(s) {}
};

inline ItemFile MakeItemFile(const std::vector<ItemDef>& defs) {
    ItemFile f;
    for (const ItemDef& s : defs) {
        ItemFileRecord r;
        r.Name = Big5FromUtf8(s.name);
        r.Picture = Big5FromUtf8(std::string(s.name) + "圖");
        for (size_t k = 0; k < s.ingredients.size() && k < 4; ++k)
            r.Ingredients[k] = Big5FromUtf8(s.ingredients[k]);
        r.Numbers[2] = s.mana;
        r.Numbers[3] = s.charm;
        r.Numbers[4] = s.fame;
        r.Numbers[6] = s.sin;
        f.Records.push_back(r);
    }
    return f;
}

// Writes bytes into the game folder that SetGameDirectory chose.
void WriteGameBytes(const std::string& dir, const std::string& name,
                    const std::vector<uint8_t>& bytes);
