// payload.cpp: reading command payloads without passing their length.
#include <cstdlib>
#include <cstring>

#include "story/event_runner.h"

std::string PayloadText(const EventCommand* c) {
    if (!c || !c->Payload || c->Length == 0) return {};
    const char* p = reinterpret_cast<const char*>(c->Payload);
    return std::string(p, strnlen(p, c->Length));
}

int32_t PayloadInt(const EventCommand* c) {
    if (!c || !c->Payload || c->Length < 4) return 0;
    const uint8_t* p = c->Payload;
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

uint16_t PayloadWord(const EventCommand* c, int index) {
    size_t at = static_cast<size_t>(index) * 2;
    if (!c || !c->Payload || index < 0 || c->Length < at + 2) return 0;
    return static_cast<uint16_t>(c->Payload[at] | c->Payload[at + 1] << 8);
}

void PayloadItem(const EventCommand* c, std::string* name, int32_t* count) {
    std::string text = PayloadText(c);
    size_t comma = text.find(',');
    if (comma == std::string::npos) {
        *name = text;
        *count = 1;
        return;
    }
    *name = text.substr(0, comma);
    // strtol's rules (leading blanks, a sign, digits); what is not a number
    // reads 0, and a number beyond the 32-bit range stops at its limit.
    long long v = std::strtoll(text.c_str() + comma + 1, nullptr, 10);
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    *count = static_cast<int32_t>(v);
}
