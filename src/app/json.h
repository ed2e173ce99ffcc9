// json.h: a small writer for the state JSON.
#pragma once

#include <string>
#include <string_view>

// Appends s (UTF-8) as a JSON string literal.
void JsonAppendString(std::string* out, std::string_view s);

// Writes one object, key by key, with commas in between.
struct JsonObject {
    std::string* out;
    bool first = true;
    explicit JsonObject(std::string* o) : out(o) { *out += '{'; }
    void Key(const char* key); // the next value follows
    void Number(const char* key, long long value);
    void Bool(const char* key, bool value);
    void String(const char* key, std::string_view utf8);
    void Null(const char* key);
    void Close() { *out += '}'; }
};
