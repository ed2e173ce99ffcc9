// json.cpp: the JSON writer.
#include "app/json.h"

#include <cstdio>

// Builds JSON text by appending to a string the caller owns. JsonObject's value methods go through
// Key for the separator and the quoted name, and names and string values alike are escaped by
// JsonAppendString.
void JsonAppendString(std::string* out, std::string_view s) {
    *out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            *out += "\\\"";
            break;
        case '\\':
            *out += "\\\\";
            break;
        case '\n':
            *out += "\\n";
            break;
        case '\r':
            *out += "\\r";
            break;
        case '\t':
            *out += "\\t";
            break;
        default:
            // The loop variable is unsigned, so UTF-8 bytes from 0x80 up fail this test and pass
            // through unchanged.
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                *out += buf;
            } else {
                *out += static_cast<char>(c);
            }
        }
    }
    *out += '"';
}

void JsonObject::Key(const char* key) {
    // The comma precedes each key but the first, so Close has no trailing one to remove.
    if (!first) *out += ',';
    first = false;
    JsonAppendString(out, key);
    *out += ':';
}

void JsonObject::Number(const char* key, long long value) {
    Key(key);
    *out += std::to_string(value);
}

void JsonObject::Bool(const char* key, bool value) {
    Key(key);
    *out += value ? "true" : "false";
}

void JsonObject::String(const char* key, std::string_view utf8) {
    Key(key);
    JsonAppendString(out, utf8);
}

void JsonObject::Null(const char* key) {
    Key(key);
    *out += "null";
}
