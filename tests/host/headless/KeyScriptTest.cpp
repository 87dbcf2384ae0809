// The headless host's key script: keys pending before the start first, then by retrace, keys
// for the same retrace in the order given; however long the script, and what the host does
// when the show waits for a key the run will not reach.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "host/headless/MemoryDataFolder.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

// Plays virtual time to `last` and takes every key as soon as it is due: "key@retrace ...".
std::string TakeAllKeys(HeadlessHost& host, std::int64_t last) {
    std::string taken;
    while (true) {
        while (const auto key = host.TakeKey()) taken += *key + "@" + std::to_string(host.RetraceCount()) + " ";
        if (host.RetraceCount() == last) return taken;
        host.WaitRetrace();
    }
}

TEST(KeyScript, PendingKeysFirstThenByRetraceInTheOrderGiven) {
    struct Case {
        const char* what;
        std::vector<ScriptedKey> given;  // to the constructor
        std::vector<ScriptedKey> added;  // with AddKey afterwards
        std::string taken;
    };
    const Case cases[] = {
        {"empty", {}, {}, ""},
        {"pending keys only", {{"a", std::nullopt}, {"b", std::nullopt}}, {}, "a@0 b@0 "},
        {"mixed",
         {{"a", 5}, {"b", std::nullopt}, {"c", 2}, {"d", 5}, {"e", std::nullopt}, {"f", 2}, {"g", 0}},
         {},
         "b@0 e@0 g@0 c@2 f@2 a@5 d@5 "},
        {"added later keep the same order",
         {{"a", 3}, {"b", 1}},
         {{"c", 1}, {"d", std::nullopt}, {"e", 3}, {"f", 0}},
         "d@0 f@0 b@1 c@1 a@3 e@3 "},
    };
    for (const Case& c : cases) {
        MemoryDataFolder data;
        HeadlessHost host(data, c.given);
        for (const ScriptedKey& key : c.added) host.AddKey(key);
        EXPECT_EQ(TakeAllKeys(host, 6), c.taken) << c.what;
    }
}

// Keys given in the order that made inserting them one by one slowest (each of the last third
// went into the middle of the script): a long script still comes out in the order the rules
// give. How fast it is built is for the benchmarks; this suite would only time out.
TEST(KeyScript, ALongScriptComesOutInOrder) {
    constexpr int kThird = 40000;
    std::vector<ScriptedKey> keys;
    for (int i = 0; i < kThird; ++i) keys.push_back({std::to_string(i), 2});
    for (int i = kThird; i < 2 * kThird; ++i) keys.push_back({std::to_string(i), std::nullopt});
    for (int i = 2 * kThird; i < 3 * kThird; ++i) keys.push_back({std::to_string(i), 1});
    MemoryDataFolder data;
    HeadlessHost host(data, keys);

    std::vector<int> order;
    for (std::int64_t retrace = 0; retrace <= 2; ++retrace) {
        while (const auto key = host.TakeKey()) order.push_back(std::stoi(*key));
        host.WaitRetrace();
    }
    ASSERT_EQ(order.size(), keys.size());
    for (int i = 0; i < 3 * kThird; ++i) {
        const int expected = i < kThird ? kThird + i : i < 2 * kThird ? kThird + i : i - 2 * kThird;
        ASSERT_EQ(order[static_cast<std::size_t>(i)], expected) << "at " << i;
    }
}

// A wait for a key is frames like any other: with a last retrace the run idles on to it and
// stops there with status 0, whatever keys are left. Only a run without one, waiting with no
// key left, ends with status 3, at once.
TEST(KeyScript, WaitingForAKeyRunsOnToTheLastRetrace) {
    struct Case {
        const char* what;
        std::vector<ScriptedKey> keys;
        std::optional<std::int64_t> last;
        std::optional<int> stop;   // the exit status of the stop, none when the host idles on
        std::int64_t stopRetrace;  // where the run stopped, or where idling has got to
    };
    constexpr int kIdles = 20;
    const Case cases[] = {
        {"no key left", {}, 10, 0, 10},
        {"no key left, no last retrace", {}, std::nullopt, 3, 0},
        {"the next key after the last retrace", {{"x", 11}, {"y", 12}}, 10, 0, 10},
        {"the next key at the last retrace", {{"x", 10}}, 10, 0, 10},
        {"no last retrace", {{"x", 1000000}}, std::nullopt, std::nullopt, kIdles},
    };
    for (const Case& c : cases) {
        MemoryDataFolder data;
        HeadlessHost host(data, c.keys);
        if (c.last) host.StopAfterRetrace(*c.last);
        std::optional<int> stop;
        try {
            for (int idle = 0; idle < kIdles; ++idle) host.IdleForKey();
        } catch (const HostStop& hostStop) {
            stop = hostStop.exitCode;
        }
        EXPECT_EQ(stop, c.stop) << c.what;
        EXPECT_EQ(host.RetraceCount(), c.stopRetrace) << c.what;
    }
}

}  // namespace
}  // namespace zavro
