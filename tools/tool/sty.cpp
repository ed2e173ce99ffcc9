// sty.cpp: yunmira-tool sty: story scripts compiled into ".sty" files and
// ".sty" files decompiled into scripts (docs/story-script.md).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "story/story_file.h"
#include "tools/tool/text_source.h"
#include "tools/tool/tool.h"

namespace {

// The shape of a payload, which CommandLine and CommandLineOf must agree on. Text is empty or a
// string with its zero, None is empty, Number is 4 bytes, Flag is two 16-bit words and IfValue is
// four. Words are stored low byte first.
enum class Kind { Text, None, Number, Flag, IfValue };

struct CommandName {
    const char* name;
    uint32_t code; // the code written for the name alone
    Kind kind;
};

const CommandName Commands[] = {
    {"SetPicture1", 0x01100001, Kind::Text},
    {"SetPicture2", 0x01100002, Kind::Text},
    {"SetPicture3", 0x01100003, Kind::Text},
    {"SetPicture4", 0x01100004, Kind::Text},
    {"PlayStoryMusic", 0x02100001, Kind::Text},
    {"PlayStorySound", 0x02100002, Kind::Text},
    {"EndWithEndingVideo", 0x03000003, Kind::None},
    {"ShowLargePicture", 0x03100002, Kind::Text},
    {"PlayStoryVideo", 0x03100004, Kind::Text},
    {"AddFame", 0x04200001, Kind::Number},
    {"SetBook", 0x04200002, Kind::Number},
    {"AddMana", 0x04200003, Kind::Number},
    {"AddCharm", 0x04200005, Kind::Number},
    {"AddSin", 0x04200006, Kind::Number},
    {"AddMoney", 0x04200007, Kind::Number},
    {"GainItem", 0x05100001, Kind::Text},
    {"LoseItem", 0x05100002, Kind::Text},
    {"SetFlag", 0x06300001, Kind::Flag},
    {"ShowText", 0x07100001, Kind::Text},
    {"Select", 0x81100001, Kind::Text},
    {"Option", 0x81100002, Kind::Text},
    {"EndOption", 0x81000004, Kind::None},
    {"EndSelect", 0x81000003, Kind::None},
    {"IfItem", 0x82100004, Kind::Text},
    {"IfValue", 0x82500003, Kind::IfValue},
    {"Else", 0x82000001, Kind::None},
    {"EndIf", 0x82000002, Kind::None},
};

// The subjects of IfValue by the low byte of the code.
const struct {
    const char* name;
    uint32_t code;
} Subjects[] = {
    {"Flag", 0x82500003},  {"DayCount", 0x82500005}, {"ManaFame", 0x82500006},
    {"Book", 0x82500007},  {"Mana", 0x82500008},     {"Fame", 0x82500009},
    {"Charm", 0x8250000A}, {"Sin", 0x8250000B},      {"Money", 0x8250000C},
};

// The position is the number stored in the payload: == is 0, > is 1 and < is 2. The order is
// therefore part of the file format.
const char* const Operators[] = {"==", ">", "<"};

// The match is exact and by case. Null means there is no such command, which the compiler reports
// as an error.
const CommandName* CommandByName(const std::string& name) {
    for (const CommandName& c : Commands)
        if (name == c.name) return &c;
    return nullptr;
}

// The name a code is written with, and whether "@code" must follow it.
const CommandName* NameOfCode(uint32_t code, bool* explicitCode) {
    *explicitCode = false;
    // The Flag subject has the same code as IfValue itself and is found here. The other subjects
    // are found in the next loop and need no "@code", since the subject's word already gives the
    // code.
    for (const CommandName& c : Commands)
        if (c.code == code) return &c;
    for (const auto& s : Subjects)
        if (s.code == code) return CommandByName("IfValue");
    *explicitCode = true;
    if (code == 0x04200004) return CommandByName("AddFame"); // its second code
    // Any code with the high byte 07 is shown as ShowText. For example 0x07100002 is not in the
    // table, so it is written as ShowText with its code after the "@".
    if ((code >> 24) == 0x07) return CommandByName("ShowText");
    return nullptr;
}

// The bytes are widened to unsigned before the shift, so a high top byte can't overflow a signed
// int. FE FF FF FF gives -2.
int32_t ReadI32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Low byte first, the reverse of ReadU16: 300 becomes 2C 01.
void PutU16(std::vector<uint8_t>* out, uint16_t v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

// ---------------------------------------------------------------------------
// Decompiling
// ---------------------------------------------------------------------------

std::string RawLine(const EventCommand& c) {
    // An empty payload is left out altogether, and the compiler takes raw with a code alone as an
    // empty payload.
    std::string line = "raw " + Hex32(c.Type);
    if (c.Length) line += " " + HexBytes(c.Payload, c.Length);
    return line;
}

// The script line of a command: its name and arguments when the payload is
// what the compiler would write for them, else the raw form.
std::string CommandLine(const EventCommand& c) {
    bool explicitCode = false;
    const CommandName* name = NameOfCode(c.Type, &explicitCode);
    if (!name) return RawLine(c);
    std::string line = name->name;
    if (explicitCode) line += "@" + Hex32(c.Type);
    const uint8_t* p = c.Payload;
    switch (name->kind) {
    case Kind::Text:
        // No payload and an empty text are two different things: the first gives the bare name, a
        // single zero byte gives the name and an empty quoted text. The compiler turns each back
        // into the same bytes.
        if (c.Length == 0) return line;
        // The compiler ends every text with a zero, so a payload without one can be kept only in
        // the raw form.
        if (p[c.Length - 1] != 0) return RawLine(c);
        return line + " " + QuoteBig5(std::string(reinterpret_cast<const char*>(p), c.Length - 1));
    case Kind::None:
        return c.Length == 0 ? line : RawLine(c);
    case Kind::Number:
        // Shown as a signed number: FF FF FF FF is written as -1.
        return c.Length == 4 ? line + " " + std::to_string(ReadI32(p)) : RawLine(c);
    case Kind::Flag:
        if (c.Length != 4) return RawLine(c);
        return line + " " + std::to_string(ReadU16(p)) + " " + std::to_string(ReadU16(p + 2));
    case Kind::IfValue: {
        bool flag = c.Type == 0x82500003;
        // The script line has no place for the first word, nor for the second unless the subject
        // is Flag. If either holds something there, only the raw form keeps it.
        if (c.Length != 8 || ReadU16(p) != 0 || (!flag && ReadU16(p + 2) != 0)) return RawLine(c);
        const char* subject = nullptr;
        // Always finds an entry, because NameOfCode gives IfValue only for codes that stand in
        // Subjects.
        for (const auto& s : Subjects)
            if (s.code == c.Type) subject = s.name;
        line += std::string(" ") + subject;
        if (flag) line += " " + std::to_string(ReadU16(p + 2));
        uint16_t op = ReadU16(p + 4);
        // An operator past the three known ones is written by number, such as op7, which the
        // compiler reads back.
        line += " " + (op < 3 ? std::string(Operators[op]) : "op" + std::to_string(op));
        return line + " " + std::to_string(ReadU16(p + 6));
    }
    }
    return RawLine(c);
}

// The decompiler's indentation, for reading only: IF branches one step in,
// Option rows one step inside their Select and their branches one more.
struct Indent {
    // The level of the next command, unless that command sets its own.
    int depth = 0;
    std::vector<int> selects; // the level of each open Select

    // Returns the level for this command's line and moves depth for the next one, so it must be
    // called once per command, in file order. From depth 0, a Select stands at 0, its Option at 1,
    // a command in the branch at 2 and EndSelect at 0 again.
    int Level(uint32_t code) {
        int at = depth;
        if (code == 0x82000001) {
            // Else stands one step left of its branches and leaves depth alone, since the second
            // branch is as deep as the first.
            at = depth - 1;
        } else if (code == 0x82000002) {
            at = depth = std::max(0, depth - 1);
        } else if (code == 0x81100001) {
            selects.push_back(depth);
            depth += 1;
        } else if (code == 0x81100002 && !selects.empty()) {
            // Counted from the Select and not from depth, so an Option lines up with its siblings
            // however deep the branch before it ended.
            at = selects.back() + 1;
            depth = at + 1;
        } else if (code == 0x81000003 && !selects.empty()) {
            // Goes back to the level of the Select, which also drops any If still open inside it.
            at = depth = selects.back();
            selects.pop_back();
        } else if ((code >> 24) == 0x82) {
            // The other codes with high byte 82 open a branch. Else and EndIf share that byte, so
            // they have to be tested before this.
            ++depth;
        }
        return std::max(0, at);
    }
};

std::string Decompile(uint32_t header, const std::list<StoryEvent>& events,
                      const std::vector<uint8_t>& trailing) {
    std::string out = "# Yunmira story script\nheader " + Hex32(header) + "\n";
    for (const StoryEvent& e : events) {
        out += "\nevent " + QuoteBig5(e.Name) + "\n";
        // Values of 0 and empty texts get no line, here and in the conditions below.
        if (e.Id) out += "  id " + std::to_string(e.Id) + "\n";
        if (!e.Place.empty()) out += "  place " + QuoteBig5(e.Place) + "\n";
        if (!e.AltPlace.empty()) out += "  altplace " + QuoteBig5(e.AltPlace) + "\n";
        if (!e.RequiredItems.empty()) out += "  items " + QuoteBig5(e.RequiredItems) + "\n";
        const uint16_t* w = e.Conditions;
        if (w[COND_MONTH]) out += "  month " + std::to_string(w[COND_MONTH]) + "\n";
        if (w[COND_DAY]) out += "  day " + std::to_string(w[COND_DAY]) + "\n";
        // One line holds both hours, so it is written when either is set: from 0 to 6 gives "hours
        // 0 6".
        if (w[COND_HOUR_FROM] || w[COND_HOUR_TO])
            out += "  hours " + std::to_string(w[COND_HOUR_FROM]) + " " +
                   std::to_string(w[COND_HOUR_TO]) + "\n";
        if (w[COND_PRIORITY]) out += "  priority " + std::to_string(w[COND_PRIORITY]) + "\n";
        for (int n = 1; n <= 119; ++n)
            if (w[n]) out += "  flag " + std::to_string(n) + " " + std::to_string(w[n]) + "\n";
        // These words have no name of their own and lie outside the flags 1..119, so they are
        // written by index to keep what they hold.
        for (int n : {0, 125, 126, 127})
            if (w[n]) out += "  word " + std::to_string(n) + " " + std::to_string(w[n]) + "\n";
        // Each event starts afresh, so a block left open in one doesn't shift the next.
        Indent indent;
        for (const EventCommand& c : e.Commands)
            out += std::string(2 + 2 * indent.Level(c.Type), ' ') + CommandLine(c) + "\n";
        out += "end\n";
    }
    // Bytes after the last event are no part of any event, but the file
    // holds them: they are written back after the events.
    if (!trailing.empty()) out += "\ntrailing " + HexBytes(trailing.data(), trailing.size()) + "\n";
    return out;
}

// ---------------------------------------------------------------------------
// Compiling
// ---------------------------------------------------------------------------

struct Compiler {
    TextSource src;
    uint32_t header = 0;
    std::list<StoryEvent> events;
    std::vector<uint8_t> trailing; // written after the last event
    // The event being read, null between events. It points into events, and a std::list never
    // moves its elements, so it stays valid as events are added.
    StoryEvent* current = nullptr;

    // Fails on a quoted token even when it holds digits. The checks of this struct return false
    // after src.Fail has been given the reason, and callers pass that false up to Run.
    bool Number(const SourceToken& t, int64_t lo, int64_t hi, int64_t* out) {
        if (t.quoted || !ParseNumber(t.text, lo, hi, out))
            return src.Fail("\"" + t.text + "\" is not a number from " + std::to_string(lo) +
                            " to " + std::to_string(hi));
        return true;
    }

    bool Text(const std::vector<SourceToken>& t, size_t i, std::string* out) {
        if (i >= t.size() || !t[i].quoted) return src.Fail("a quoted text is expected");
        *out = t[i].text;
        return true;
    }

    // n counts the line's first word too, which is why the message says n - 1.
    bool Count(const std::vector<SourceToken>& t, size_t n) {
        if (t.size() != n)
            return src.Fail(t[0].text + " takes " + std::to_string(n - 1) + " argument(s)");
        return true;
    }

    // Fills in the current event, so it may run only while one is open. A repeated word overwrites
    // the earlier value.
    bool HeaderLine(const std::vector<SourceToken>& t) {
        const std::string& k = t[0].text;
        int64_t a = 0, b = 0;
        StoryEvent* e = current;
        if (k == "id") {
            if (!Count(t, 2) || !Number(t[1], 0, 0xFFFFFFFF, &a)) return false;
            e->Id = static_cast<uint32_t>(a);
        } else if (k == "place" || k == "altplace" || k == "items") {
            std::string s;
            if (!Count(t, 2) || !Text(t, 1, &s)) return false;
            (k == "place" ? e->Place : k == "altplace" ? e->AltPlace : e->RequiredItems) = s;
        } else if (k == "month" || k == "day" || k == "priority") {
            if (!Count(t, 2) || !Number(t[1], 0, 65535, &a)) return false;
            int word = k == "month" ? COND_MONTH : k == "day" ? COND_DAY : COND_PRIORITY;
            e->Conditions[word] = static_cast<uint16_t>(a);
        } else if (k == "hours") {
            if (!Count(t, 3) || !Number(t[1], 0, 65535, &a) || !Number(t[2], 0, 65535, &b))
                return false;
            e->Conditions[COND_HOUR_FROM] = static_cast<uint16_t>(a);
            e->Conditions[COND_HOUR_TO] = static_cast<uint16_t>(b);
        } else if (k == "flag" || k == "word") {
            // Both words write to the same array: "flag 5 1" and "word 5 1" do the same, and the
            // later line wins. Only "word" reaches index 0 and those above 119.
            int64_t lo = k == "flag" ? 1 : 0, hi = k == "flag" ? 119 : 127;
            if (!Count(t, 3) || !Number(t[1], lo, hi, &a) || !Number(t[2], 0, 65535, &b))
                return false;
            e->Conditions[a] = static_cast<uint16_t>(b);
        } else {
            return src.Fail("unknown word \"" + k + "\"");
        }
        return true;
    }

    // Builds the payload first and appends the command last, so a line with an error adds nothing
    // to the event.
    bool CommandLineOf(const std::vector<SourceToken>& t) {
        std::string word = t[0].text;
        std::vector<uint8_t> payload;
        int64_t a = 0, b = 0;
        if (word == "raw") {
            if (t.size() < 2 || t.size() > 3) return src.Fail("raw takes a code and a hex payload");
            if (!Number(t[1], 0, 0xFFFFFFFF, &a)) return false;
            if (t.size() == 3 && (t[2].quoted || !ParseHexBytes(t[2].text, &payload)))
                return src.Fail("the payload of raw is hex digits, two per byte");
            // The bytes go in as given, with no zero added and no check against the command table.
            AppendCommand(current, static_cast<uint32_t>(a), payload);
            return true;
        }
        std::string codeText;
        size_t at = word.find('@');
        if (at != std::string::npos) {
            codeText = word.substr(at + 1);
            word.resize(at);
        }
        const CommandName* name = CommandByName(word);
        if (!name) return src.Fail("unknown command \"" + word + "\"");
        uint32_t code = name->code;
        if (!codeText.empty()) {
            SourceToken ct;
            ct.text = codeText;
            if (!Number(ct, 0, 0xFFFFFFFF, &a)) return false;
            code = static_cast<uint32_t>(a);
            // Accepts what NameOfCode can produce: any code with high byte 07 for ShowText, the
            // second code of AddFame, and a command's own code. Other codes have to be written
            // with raw.
            bool fits = (name->kind == Kind::Text && std::strcmp(name->name, "ShowText") == 0 &&
                         (code >> 24) == 0x07) ||
                        (std::strcmp(name->name, "AddFame") == 0 && code == 0x04200004) ||
                        code == name->code;
            if (!fits) return src.Fail("code " + Hex32(code) + " is not one of " + word);
        }
        switch (name->kind) {
        case Kind::Text:
            if (t.size() > 2) return src.Fail(word + " takes one quoted text");
            if (t.size() == 2) {
                std::string s;
                if (!Text(t, 1, &s)) return false;
                payload.assign(s.begin(), s.end());
                payload.push_back(0); // texts carry their own zero
            }
            break;
        case Kind::None:
            if (!Count(t, 1)) return false;
            break;
        case Kind::Number:
            // The range covers both signed and unsigned 32-bit numbers. -1 and 4294967295 end up
            // as the same four bytes FF FF FF FF.
            if (!Count(t, 2) || !Number(t[1], INT32_MIN, UINT32_MAX, &a)) return false;
            for (int i = 0; i < 4; ++i)
                payload.push_back(uint8_t(uint32_t(a) >> (8 * i)));
            break;
        case Kind::Flag:
            if (!Count(t, 3) || !Number(t[1], 0, 65535, &a) || !Number(t[2], 0, 65535, &b))
                return false;
            PutU16(&payload, uint16_t(a));
            PutU16(&payload, uint16_t(b));
            break;
        case Kind::IfValue: {
            if (t.size() < 2) return src.Fail("IfValue takes a subject, an operator and a number");
            // The subject decides the code. 0 stands for not found, as no subject has it.
            code = 0;
            for (const auto& s : Subjects)
                if (t[1].text == s.name && !t[1].quoted) code = s.code;
            if (!code) return src.Fail("unknown IfValue subject \"" + t[1].text + "\"");
            bool flag = code == 0x82500003;
            // Only Flag has a number after the subject: "IfValue Flag 12 == 1" is 5 tokens,
            // "IfValue Mana > 100" is 4. The operator and operand move by one place accordingly.
            if (!Count(t, flag ? 5 : 4)) return false;
            int64_t number = 0, op = -1, operand = 0;
            if (flag && !Number(t[2], 0, 65535, &number)) return false;
            const SourceToken& opToken = t[flag ? 3 : 2];
            for (int i = 0; i < 3; ++i)
                if (opToken.text == Operators[i]) op = i;
            // op stays -1 when none of the three signs matched. Then "op" and a number is tried,
            // so op1 means the same as >.
            if (op < 0 && !(opToken.text.compare(0, 2, "op") == 0 &&
                            ParseNumber(opToken.text.substr(2), 0, 65535, &op)))
                return src.Fail("unknown operator \"" + opToken.text + "\" (==, >, < or opN)");
            if (!Number(t[flag ? 4 : 3], 0, 65535, &operand)) return false;
            // Four words in the order CommandLine reads them: zero, flag number, operator,
            // operand. "IfValue Flag 12 == 1" gives 00 00 0C 00 00 00 01 00.
            PutU16(&payload, 0);
            PutU16(&payload, uint16_t(number));
            PutU16(&payload, uint16_t(op));
            PutU16(&payload, uint16_t(operand));
            break;
        }
        }
        AppendCommand(current, code, payload);
        return true;
    }

    // Needs at least one token; Run skips lines that have none. Outside an event it takes header,
    // trailing and event, inside one it takes header lines, commands and end.
    bool Line(const std::vector<SourceToken>& t) {
        const std::string& k = t[0].text;
        if (t[0].quoted) return src.Fail("a line starts with a word, not a quoted text");
        if (!current) {
            int64_t a = 0;
            if (k == "header") {
                if (!Count(t, 2) || !Number(t[1], 0, 0xFFFFFFFF, &a)) return false;
                header = static_cast<uint32_t>(a);
                return true;
            }
            if (k == "trailing") {
                std::vector<uint8_t> blob;
                if (!Count(t, 2) || t[1].quoted || !ParseHexBytes(t[1].text, &blob))
                    return src.Fail("trailing takes the bytes after the last event in hex");
                // Several trailing lines are joined in order. They may stand before or between
                // events, and the bytes still go behind the last event.
                trailing.insert(trailing.end(), blob.begin(), blob.end());
                return true;
            }
            if (k != "event") return src.Fail("\"" + k + "\" outside an event (event \"name\")");
            std::string name;
            if (!Count(t, 2) || !Text(t, 1, &name)) return false;
            if (name.size() > STORY_NAME_MAX)
                return src.Fail("an event name is at most 255 bytes in Big5");
            current = &events.emplace_back();
            current->Name = name;
            return true;
        }
        if (k == "event") return src.Fail("event inside an event (end is missing)");
        if (k == "end") {
            if (!Count(t, 1)) return false;
            // Called at end because header lines may stand anywhere in the event, even after
            // commands, so its conditions are complete only here.
            PrepareEventChecks(current);
            current = nullptr;
            return true;
        }
        // The first letter tells a header word from a command. raw is the one command in lower
        // case and has to be let through.
        if (!k.empty() && k[0] >= 'a' && k[0] <= 'z' && k != "raw") return HeaderLine(t);
        return CommandLineOf(t);
    }

    bool Run() {
        std::vector<SourceToken> tokens;
        for (size_t i = 0; i < src.lines.size(); ++i) {
            src.lineNumber = static_cast<int>(i + 1);
            if (!src.Tokenize(src.lines[i], &tokens)) return false;
            if (!tokens.empty() && !Line(tokens)) return false;
        }
        // An event still open after the last line means its end is missing, and its
        // PrepareEventChecks has not run. The error is put on the last line of the script.
        if (current) {
            src.lineNumber = static_cast<int>(src.lines.size());
            return src.Fail("the last event has no end");
        }
        return true;
    }
};

// Nothing is written until the whole script has been accepted, so a script with an error doesn't
// touch the output file.
int Compile(const std::string& scriptPath, const std::string& outPath) {
    Compiler c;
    std::string error;
    if (!LoadTextSource(scriptPath, &c.src, &error)) return ToolFail(error);
    if (!c.Run()) return ToolFail(c.src.error);
    std::vector<uint8_t> bytes = StoryFileBytes(c.header, c.events);
    bytes.insert(bytes.end(), c.trailing.begin(), c.trailing.end());
    if (!WriteOutput(outPath, bytes.data(), bytes.size(), &error)) return ToolFail(error);
    return 0;
}

int DecompileFile(const std::string& path, const char* outPath) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadBinary(path, &bytes, &error)) return ToolFail(error);
    uint32_t header = 0;
    std::list<StoryEvent> events;
    if (!ParseStoryFile(bytes, &header, &events))
        return ToolFail(path + ": not a well-formed story file (a length or count runs past "
                               "the end, or a name is longer than 255 bytes)");
    // The length of the parsed part is found by laying the events out again: if they take 990
    // bytes of a 1000-byte file, the last 10 are trailing. The min keeps the start of the trailing
    // bytes inside the file.
    size_t used = std::min(StoryFileBytes(header, events).size(), bytes.size());
    std::string text =
        Decompile(header, events, std::vector<uint8_t>(bytes.begin() + long(used), bytes.end()));
    // Without an output path the script goes to stdout, written by length.
    if (!outPath) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (!WriteOutput(outPath, text.data(), text.size(), &error)) return ToolFail(error);
    return 0;
}

} // namespace

int RunSty(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[0], "compile") == 0) return Compile(argv[1], argv[2]);
    if ((argc == 2 || argc == 3) && std::strcmp(argv[0], "decompile") == 0)
        return DecompileFile(argv[1], argc == 3 ? argv[2] : nullptr);
    return ToolFail(
        "usage: yunmira-tool sty compile SCRIPT OUT.sty | sty decompile FILE.sty [OUT]");
}
