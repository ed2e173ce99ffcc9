// The order of the demo's story, read from every story file of the built
// demo: nobody talks before they were introduced, every background shows the
// event's own place at its hour (night pictures by night only), every rule
// of the game is told on one day only, no page is said word for word in two
// events unless its script marks it as a refrain, and every picture of the
// gallery can be seen by playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <list>
#include <map>
#include <set>

#include "platform/big5.h"
#include "platform/files.h"
#include "story/story_file.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const std::string& big5) {
    return Utf8FromBig5(big5);
}

// When and where the map lets the fox visit a place: from which day count,
// at which hours (a visit starts at an odd hour from 7, and 21 ends the day),
// and the story files the place's screen reads.
struct Place {
    const char* name;
    int firstDay;
    int fromHour, toHour; // visits at fromHour <= hour <= toHour
    std::vector<const char*> files;
    std::vector<const char*> backgrounds;
};

const std::vector<Place>& Places() {
    static const std::vector<Place> places = {
        {"長老家內", 1, 5, 19, {"role2"}, {"長老家內景", "長老家內景_夜"}},
        {"長老家外", 1, 9, 19, {}, {}},
        {"靈狐洞", 1, 5, 19, {}, {"靈狐洞景"}},
        {"幻異寶居", 3, 5, 19, {"shopin1", "shopta1", "shopout1"}, {"寶居景"}},
        {"玲瓏塔", 4, 9, 19, {"role3", "role7"}, {"玲瓏塔景"}},
        {"蹇山", 1, 5, 19, {}, {}},
        {"無妄森林", 1, 5, 19, {}, {}},
        {"無妄一角", 1, 5, 19, {}, {}},
        {"歸妹大澤", 1, 5, 19, {}, {}},
        {"渙水", 1, 5, 19, {}, {}},
        {"碧喜溫泉",
         12,
         5,
         19,
         {"taskinit", "taskget", "taskgok", "taskgno", "taskok", "taskno", "tasktalk"},
         {"溫泉景"}},
        {"明夷仙洞一", 21, 5, 19, {}, {}},
        // Map 2, through the cave from day 21.
        {"明夷仙洞二", 21, 5, 19, {}, {}},
        {"狐仙廟外", 21, 9, 19, {"role6"}, {"狐仙廟外景", "狐仙廟外景_夜"}},
        {"狐仙廟內", 21, 5, 19, {"role5"}, {"狐仙廟內景", "狐仙廟內景_夜"}},
        {"八卦亭", 21, 5, 19, {}, {}},
        {"萬利商行", 21, 5, 19, {"shopin2", "shopta2", "shopout2"}, {"商行景"}},
        {"市集", 21, 9, 19, {"role1"}, {"市集景", "市集景_夜"}},
        {"廂房", 21, 9, 19, {"role4"}, {"廂房景"}},
    };
    return places;
}

const Place* FindPlace(const std::string& utf8) {
    for (const Place& p : Places())
        if (utf8 == p.name) return &p;
    return nullptr;
}

// Who speaks in the story and the event that introduces them.
const std::map<std::string, std::string>& Introductions() {
    static const std::map<std::string, std::string> intro = {
        {"長老", "第一天早上"},   {"狐婆婆", "第三天早上"},   {"狐火", "無妄森林的狐火"},
        {"塔靈", "玲瓏塔的塔靈"}, {"老闆娘", "碧喜溫泉開張"}, {"廟祝", "三月21日早上"},
        {"阿福", "三月22日早上"}, {"小梅", "三月22日早上"},   {"掌櫃", "萬利商行的掌櫃"},
        {"小販", "市集的糖人攤"}, {"旅人", "廂房的旅人"},     {"狐仙", "四月一日的試煉"},
    };
    return intro;
}

// A test an IF makes, as far as these checks need it.
struct Guard {
    int flag = 0;      // a story flag: the branch runs only when it is...
    int flagMin = 0;   // ... at least this (an == or > test)
    int flagExact = 0; // ... or exactly this (== test), 0 when not one
    int dayMin = 0;    // a DayCount test: the branch runs from this day
};

// One page of dialogue where it is said.
struct Page {
    std::string text; // UTF-8, the fox's name left as AAAAAAAA
    std::vector<Guard> guards;
    bool inOption = false;
};

struct Event {
    std::string file; // "story", "role1", ...
    std::string name, place, altPlace;
    int month = 0, day = 0, hourFrom = 0, hourTo = 0;
    std::map<int, int> flags;              // condition: flag == value
    bool items = false;                    // has required items
    std::vector<Page> pages;               // every page of every text
    std::vector<std::string> backgrounds;  // SetPicture1 names
    std::vector<std::string> large;        // ShowLargePicture names
    std::vector<std::pair<int, int>> sets; // SetFlag number, value
    bool ifAfterElse = false;
};

uint16_t Word(const EventCommand& c, int i) {
    if (c.Length < uint32_t(2 * i + 2)) return 0;
    return uint16_t(c.Payload[2 * i] | c.Payload[2 * i + 1] << 8);
}

std::string Text(const EventCommand& c) {
    std::string t(reinterpret_cast<const char*>(c.Payload), c.Length);
    return Utf8(t.substr(0, t.find('\0')));
}

Event ReadEvent(const std::string& file, const StoryEvent& e) {
    Event out;
    out.file = file;
    out.name = Utf8(e.Name);
    out.place = Utf8(e.Place);
    out.altPlace = Utf8(e.AltPlace);
    out.month = e.Conditions[COND_MONTH];
    out.day = e.Conditions[COND_DAY];
    if (e.Conditions[COND_HOUR_FROM] && e.Conditions[COND_HOUR_TO]) {
        out.hourFrom = e.Conditions[COND_HOUR_FROM];
        out.hourTo = e.Conditions[COND_HOUR_TO];
    }
    for (int f = 1; f < 120; ++f)
        if (e.Conditions[f] && !(file == "taskget" && f == 10)) out.flags[f] = e.Conditions[f];
    out.items = !e.RequiredItems.empty();
    std::vector<Guard> guards;
    bool inOption = false, lastWasElse = false;
    for (const EventCommand& c : e.Commands) {
        uint32_t t = c.Type;
        bool isIf = (t >> 24) == 0x82 && t != 0x82000001 && t != 0x82000002;
        if (isIf && lastWasElse) out.ifAfterElse = true;
        lastWasElse = t == 0x82000001;
        if (t == 0x82000001) {
            // The other branch: what the IF tested no longer holds.
            if (!guards.empty()) guards.back() = Guard{};
        } else if (t == 0x82000002) {
            if (!guards.empty()) guards.pop_back();
        } else if (isIf) {
            Guard g;
            int op = Word(c, 2), n = Word(c, 3);
            if (t == 0x82500003 && (op == 0 || op == 1)) {
                g.flag = Word(c, 1);
                g.flagMin = op == 0 ? n : n + 1;
                g.flagExact = op == 0 ? n : 0;
            } else if (t == 0x82500005 && (op == 0 || op == 1)) {
                g.dayMin = op == 0 ? n : n + 1;
            }
            guards.push_back(g);
        } else if (t == 0x81100002) {
            inOption = true;
        } else if (t == 0x81000003) {
            inOption = false;
        } else if ((t >> 24) == 0x07) {
            std::string text = Text(c);
            for (size_t start = 0;;) {
                size_t bn = text.find("[BN]", start);
                out.pages.push_back({text.substr(start, bn == std::string::npos ? bn : bn - start),
                                     guards, inOption});
                if (bn == std::string::npos) break;
                start = bn + 4;
            }
        } else if (t == 0x01100001) {
            out.backgrounds.push_back(Text(c));
        } else if (t == 0x03100002) {
            std::string payload = Text(c);
            out.large.push_back(payload.substr(0, payload.find(',')));
        } else if (t == 0x06300001) {
            out.sets.push_back({Word(c, 0), Word(c, 1)});
        }
    }
    return out;
}

// The day count of a month and day of the demo's calendar.
int DayCountOf(int month, int day) {
    return month == 3 ? day : month == 4 ? 31 + day : INT_MAX;
}

bool IsMorning(const Event& e) {
    return e.file == "story" && e.month && e.day && e.hourFrom == 5 && e.hourTo == 7;
}

// Who speaks on a page: the names before "：「" at the start of its lines.
std::vector<std::string> Speakers(const std::string& page) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = page.find("\r\n", start);
        std::string line = page.substr(start, end == std::string::npos ? end : end - start);
        size_t colon = line.find("：「");
        if (colon != std::string::npos && colon > 0 && line.find("AAAAAAAA") != 0) {
            std::string name = line.substr(0, colon);
            if (name.find("「") == std::string::npos && name.find("。") == std::string::npos &&
                name.find("，") == std::string::npos)
                out.push_back(name);
        }
        if (end == std::string::npos) return out;
        start = end + 2;
    }
}

class DemoStory : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        events = new std::vector<Event>;
        refrains = new std::set<std::string>;
        std::string game = BuiltDemo();
        for (const auto& entry : fs::directory_iterator(SourceDirectory() + "/data/demo/story")) {
            if (entry.path().extension() != ".txt") continue;
            std::string stem = entry.path().stem().string();
            std::vector<uint8_t> bytes;
            if (!ReadHostFile(game + "/story/" + stem + ".sty", 1 << 24, &bytes)) continue;
            uint32_t header = 0;
            std::list<StoryEvent> parsed;
            if (!ParseStoryFile(bytes, &header, &parsed)) continue;
            for (const StoryEvent& e : parsed)
                events->push_back(ReadEvent(stem, e));
            ReadRefrains(ReadTextFile(entry.path().string()));
        }
    }
    static void TearDownTestSuite() {
        delete events;
        delete refrains;
    }

    // The pages of the texts whose script line ends in "# refrain".
    static void ReadRefrains(const std::string& script) {
        size_t at = 0;
        while ((at = script.find("# refrain", at)) != std::string::npos) {
            size_t lineStart = script.rfind('\n', at) + 1;
            size_t open = script.find('"', lineStart), close = script.rfind('"', at);
            at += 9;
            if (open == std::string::npos || close <= open) continue;
            std::string literal = script.substr(open + 1, close - open - 1), text;
            for (size_t i = 0; i < literal.size(); ++i) {
                if (literal[i] != '\\' || i + 1 == literal.size()) {
                    text += literal[i];
                    continue;
                }
                char n = literal[++i];
                text += n == 'r' ? '\r' : n == 'n' ? '\n' : n;
            }
            for (size_t start = 0;;) {
                size_t bn = text.find("[BN]", start);
                refrains->insert(text.substr(start, bn == std::string::npos ? bn : bn - start));
                if (bn == std::string::npos) break;
                start = bn + 4;
            }
        }
    }

    static const Event* Find(const std::string& name) {
        for (const Event& e : *events)
            if (e.file == "story" && e.name == name) return &e;
        return nullptr;
    }

    static bool NeverDue(const Event& e) { return e.file == "story" && e.month == 12; }

    // The first day an event can run: its date, the day its place opens,
    // and the first day an event gives each flag it needs that value.
    static int EarliestDay(const Event& e, std::map<std::string, int>* memo, int depth = 0) {
        std::string key = e.file + ":" + e.name;
        auto found = memo->find(key);
        if (found != memo->end()) return found->second;
        int day = 1;
        if (e.file == "story") {
            if (NeverDue(e)) return INT_MAX;
            if (e.month) day = DayCountOf(e.month, e.day ? e.day : 1);
            const Place* p = FindPlace(e.place);
            const Place* alt = FindPlace(e.altPlace);
            if (p) day = std::max(day, alt ? std::min(p->firstDay, alt->firstDay) : p->firstDay);
            if (depth < 20)
                for (auto [flag, value] : e.flags) {
                    int first = INT_MAX;
                    for (const Event& setter : *events)
                        for (auto [f, v] : setter.sets)
                            if (f == flag && v == value && &setter != &e)
                                first = std::min(first, EarliestDay(setter, memo, depth + 1));
                    day = std::max(day, first);
                }
        } else {
            for (const Place& p : Places())
                for (const char* f : p.files)
                    if (e.file == f) day = p.firstDay;
        }
        (*memo)[key] = day;
        return day;
    }

    // The hours at which a place's talks can run: its visiting hours, less
    // those at which a resident event due every day stands in for them.
    static std::set<int> TalkHours(const Place& p) {
        std::set<int> hours;
        for (int h = p.fromHour; h <= p.toHour; h += 2)
            hours.insert(h);
        for (const Event& e : *events)
            if (e.file == "story" && e.flags.empty() && !e.month && !e.items && e.hourFrom &&
                (e.place == p.name || e.altPlace == p.name))
                for (int h = e.hourFrom; h < e.hourTo; ++h)
                    hours.erase(h);
        return hours;
    }

    // The hours at which an event can run.
    static std::set<int> EventHours(const Event& e) {
        std::set<int> hours;
        if (e.file != "story") {
            for (const Place& p : Places())
                for (const char* f : p.files)
                    if (e.file == f) return TalkHours(p);
            return hours;
        }
        const Place* p = FindPlace(e.place);
        int from = p ? p->fromHour : 5, to = p ? p->toHour : 19;
        for (int h = from; h <= to; ++h)
            if (!e.hourFrom || (h >= e.hourFrom && h < e.hourTo)) hours.insert(h);
        return hours;
    }

    static std::vector<Event>* events;
    static std::set<std::string>* refrains;
};
std::vector<Event>* DemoStory::events = nullptr;
std::set<std::string>* DemoStory::refrains = nullptr;

TEST_F(DemoStory, NobodyTalksBeforeTheyAreIntroduced) {
    ASSERT_GT(events->size(), 100u);
    std::map<std::string, int> memo;
    std::map<std::string, std::set<std::string>> strangers; // who is not in the table: where
    for (const auto& [person, introName] : Introductions()) {
        SCOPED_TRACE(person);
        const Event* intro = Find(introName);
        ASSERT_NE(intro, nullptr) << "no event " << introName;
        bool speaks = false;
        for (const Page& page : intro->pages)
            for (const std::string& s : Speakers(page.text))
                speaks |= s == person;
        EXPECT_TRUE(speaks) << introName << " does not let them speak";
        int introDay = EarliestDay(*intro, &memo);
        // The flag values only the introduction gives (and what follows it).
        std::map<int, int> introFlags;
        for (auto [f, v] : intro->sets)
            introFlags[f] = std::max(introFlags[f], v);
        auto givenOnlyAfter = [&](int flag, int min) {
            auto own = introFlags.find(flag);
            if (own == introFlags.end() || min < own->second) return false;
            for (const Event& e : *events) {
                if (&e == intro) continue;
                for (auto [f, v] : e.sets) {
                    if (f != flag || v < min) continue;
                    auto need = e.flags.find(flag);
                    if (need == e.flags.end() || need->second < own->second) return false;
                }
            }
            return true;
        };
        for (const Event& e : *events) {
            if (&e == intro || NeverDue(e)) continue;
            int eventDay = EarliestDay(e, &memo);
            for (const Page& page : e.pages) {
                std::vector<std::string> who = Speakers(page.text);
                if (std::find(who.begin(), who.end(), person) == who.end()) continue;
                SCOPED_TRACE(e.file + " " + e.name + ": " + page.text);
                bool after = false;
                int day = eventDay;
                for (const Guard& g : page.guards)
                    day = std::max(day, g.dayMin);
                if (IsMorning(*intro))
                    after = day >= introDay && !(IsMorning(e) && day == introDay);
                // The event or the branch needs a flag that the introduction gives.
                for (auto [f, v] : e.flags)
                    after |= givenOnlyAfter(f, v);
                for (const Guard& g : page.guards)
                    after |= g.flag && givenOnlyAfter(g.flag, g.flagMin);
                // A talk of the introduction's own place, while the
                // introduction stands in for every visit until it has run.
                const Place* home = FindPlace(intro->place);
                if (!IsMorning(*intro) && home && !intro->items && intro->flags.size() == 1 &&
                    std::find(home->files.begin(), home->files.end(), e.file) !=
                        home->files.end()) {
                    auto [flag, value] = *intro->flags.begin();
                    bool fromTheStart = false;
                    for (const Event& m : *events)
                        if (IsMorning(m) && DayCountOf(m.month, m.day) <= home->firstDay)
                            for (auto [f, v] : m.sets)
                                fromTheStart |= f == flag && v == value;
                    std::set<int> introHours = EventHours(*intro);
                    bool everyVisit = true;
                    for (int h : TalkHours(*home))
                        everyVisit &= introHours.count(h) > 0;
                    after |= fromTheStart && everyVisit;
                }
                EXPECT_TRUE(after) << person << " talks before " << introName;
            }
        }
    }
    // Anyone else speaks in one event only: a passing voice.
    for (const Event& e : *events)
        for (const Page& page : e.pages)
            for (const std::string& s : Speakers(page.text))
                if (!Introductions().count(s)) strangers[s].insert(e.file + " " + e.name);
    for (const auto& [who, where] : strangers)
        EXPECT_EQ(where.size(), 1u) << who << " speaks in " << *where.begin() << " and more";
}

TEST_F(DemoStory, EveryBackgroundShowsTheEventsPlaceAtItsHour) {
    std::set<std::string> pictures; // the story archive's names, from the backgrounds used
    for (const Event& e : *events)
        for (const std::string& b : e.backgrounds)
            pictures.insert(b);
    for (const Event& e : *events) {
        if (NeverDue(e) || e.backgrounds.empty()) continue;
        SCOPED_TRACE(e.file + " " + e.name);
        // Where it happens: the home of its day for a morning, its place,
        // or the place whose screen reads its file.
        std::vector<const Place*> where;
        if (IsMorning(e)) {
            where.push_back(FindPlace(DayCountOf(e.month, e.day) <= 20 ? "長老家內" : "狐仙廟內"));
        } else if (e.file == "story") {
            if (const Place* p = FindPlace(e.place)) where.push_back(p);
            if (const Place* p = FindPlace(e.altPlace)) where.push_back(p);
        } else {
            for (const Place& p : Places())
                for (const char* f : p.files)
                    if (e.file == f) where.push_back(&p);
        }
        ASSERT_FALSE(where.empty()) << "an event with a background but no place";
        std::set<int> hours = EventHours(e);
        bool byNight = !hours.empty() && *hours.begin() >= 19;
        bool byDay = !hours.empty() && *hours.rbegin() < 19;
        for (const std::string& b : e.backgrounds) {
            if (b.empty()) continue;
            bool ofPlace = false;
            for (const Place* p : where)
                for (const char* name : p->backgrounds)
                    ofPlace |= b == name;
            EXPECT_TRUE(ofPlace) << b << " is not a picture of " << where[0]->name;
            bool night = b.size() > 4 && b.compare(b.size() - 4, 4, "_夜") == 0;
            bool dayOnly = pictures.count(b + "_夜") > 0;
            for (const Place* p : where)
                for (const char* name : p->backgrounds)
                    dayOnly |= b + "_夜" == name;
            if (night) {
                EXPECT_TRUE(byNight) << b << " shown before hour 19";
            }
            if (dayOnly) {
                EXPECT_TRUE(byDay) << b << " shown from hour 19, when it is night";
            }
        }
    }
}

TEST_F(DemoStory, EveryRuleIsToldOnOneDayOnly) {
    // A page that begins with 【TOPIC】 tells the player a rule.
    std::map<std::string, std::set<std::string>> toldBy;
    for (const Event& e : *events)
        for (const Page& page : e.pages)
            if (page.text.rfind("【", 0) == 0) {
                size_t close = page.text.find("】");
                ASSERT_NE(close, std::string::npos) << page.text;
                toldBy[page.text.substr(0, close)].insert(e.file + " " + e.name);
            }
    EXPECT_GE(toldBy.size(), 8u) << "the rules of the game told in the story";
    for (const auto& [topic, where] : toldBy)
        EXPECT_EQ(where.size(), 1u)
            << topic << "】 is told in " << *where.begin() << " and " << *where.rbegin();
}

TEST_F(DemoStory, NoPageIsSaidInTwoEventsUnlessARefrain) {
    std::map<std::string, std::set<std::string>> saidIn;
    for (const Event& e : *events)
        for (const Page& page : e.pages)
            saidIn[page.text].insert(e.file + " " + e.name);
    int refrainPages = 0;
    for (const auto& [text, where] : saidIn) {
        if (refrains->count(text)) {
            ++refrainPages;
            continue;
        }
        EXPECT_EQ(where.size(), 1u)
            << "\"" << text << "\" in " << *where.begin() << " and " << *where.rbegin();
    }
    EXPECT_GT(refrainPages, 0) << "the shops' greetings tell the money held as refrains";
}

TEST_F(DemoStory, NoConditionFollowsAnElseAndEveryGalleryPictureCanBeSeen) {
    std::set<std::string> shown;
    for (const Event& e : *events) {
        EXPECT_FALSE(e.ifAfterElse) << e.file << " " << e.name
                                    << ": an IF right after an Else, which the runner reads "
                                       "as one with it when it walks past";
        if (!NeverDue(e))
            for (const std::string& l : e.large)
                shown.insert(l);
    }
    // The gallery's groups: every place of each holds a picture the story shows.
    const struct {
        const char* prefix;
        int count;
    } groups[] = {{"EC", 8}, {"ED", 6}, {"EE", 1}, {"EG", 6}, {"EH", 5}, {"EJ", 5}, {"end", 11}};
    for (const auto& g : groups)
        for (int i = 1; i <= g.count; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, g.prefix[1] == 'n' ? "%s%02d" : "%s%03d", g.prefix, i);
            EXPECT_TRUE(shown.count(name)) << name << " is never shown";
        }
}

} // namespace
