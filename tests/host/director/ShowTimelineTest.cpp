// The director's moves and moments along a timeline of small, made-up scenes: where each key's
// move lands, and which moments a user may name.

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/director/ShowTimeline.h"

namespace zavro {
namespace {

ShowTimeline Timeline() {
    // There are three scenes covering retraces 0 to 1999 without gaps; "key 1" is how messages
    // name the keys of the run.
    return ShowTimeline({{"warning", "Warning screen", 0, 99},
                         {"reveal", "Palette reveal", 100, 999},
                         {"chomper", "Chomping disc", 1000, 1999}},
                        "key 1");
}

// A paused move steps one retrace and a playing one steps kPlayingMove, both held within 0 and
// 1999. NextScene from the last scene stays put. PreviousScene goes to the current scene's start,
// or to the scene before when already at a start. Slower and Faster never move.
TEST(ShowTimelineTest, EveryMoveLandsWithinTheShow) {
    const ShowTimeline timeline = Timeline();
    const struct {
        DirectorMove move;
        std::int64_t position;
        bool paused;
        std::int64_t expected;
    } cases[] = {
        {DirectorMove::Forward, 500, true, 501},
        {DirectorMove::Forward, 500, false, 500 + kPlayingMove},
        {DirectorMove::Back, 500, true, 499},
        {DirectorMove::Back, 500, false, 500 - kPlayingMove},
        {DirectorMove::Back, 100, false, 0},
        {DirectorMove::Back, 0, true, 0},
        // The show's last retrace is as far as a move goes.
        {DirectorMove::Forward, 1999, true, 1999},
        {DirectorMove::Forward, 1800, false, 1999},
        {DirectorMove::NextScene, 0, true, 100},
        {DirectorMove::NextScene, 100, false, 1000},
        {DirectorMove::NextScene, 1500, true, 1500},
        {DirectorMove::PreviousScene, 1500, true, 1000},
        {DirectorMove::PreviousScene, 1000, true, 100},
        {DirectorMove::PreviousScene, 50, true, 0},
        {DirectorMove::ToStart, 1500, false, 0},
        {DirectorMove::Slower, 1500, false, 1500},
        {DirectorMove::Faster, 1500, true, 1500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timeline.TargetOf(c.move, c.position, c.paused), c.expected)
            << "move " << static_cast<int>(c.move) << " from " << c.position << (c.paused ? " paused" : " playing");
    }
}

// Slower doubles the slowdown up to kMostSlowdown and Faster halves it down to 1; every other move
// leaves it as it is.
TEST(ShowTimelineTest, TheSpeedsHalveAndDoubleWithinTheirLimits) {
    const struct {
        DirectorMove move;
        int slowdown;
        int expected;
    } cases[] = {
        {DirectorMove::Slower, 1, 2},
        {DirectorMove::Slower, 4, 8},
        {DirectorMove::Slower, kMostSlowdown, kMostSlowdown},
        {DirectorMove::Faster, 8, 4},
        {DirectorMove::Faster, 2, 1},
        {DirectorMove::Faster, 1, 1},
        {DirectorMove::Forward, 4, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SlowdownAfter(c.move, c.slowdown), c.expected) << static_cast<int>(c.move) << " from " << c.slowdown;
    }
}

TEST(ShowTimelineTest, AControlNamesAMove) {
    EXPECT_EQ(DirectorMoveNamed("next-scene"), DirectorMove::NextScene);
    EXPECT_EQ(DirectorMoveNamed("faster"), DirectorMove::Faster);
    // Names are lower case with hyphens and are matched exactly, so "Forward" and the empty name
    // find no move.
    EXPECT_EQ(DirectorMoveNamed("Forward"), std::nullopt);
    EXPECT_EQ(DirectorMoveNamed(""), std::nullopt);
}

TEST(ShowTimelineTest, AMomentNamesARetraceATimeOrAScenesEnd) {
    const ShowTimeline timeline = Timeline();
    // A bare number is a retrace and m:ss.xx is a time: 0:01.43 is 100.1, giving 100. A name is a
    // scene, taken at its first retrace unless SceneEdge::Last is asked for.
    EXPECT_EQ(timeline.RetraceOf(ParseShowMoment("1500", "--at"), "--at"), 1500);
    EXPECT_EQ(timeline.RetraceOf(ParseShowMoment("0:01.43", "--at"), "--at"), 100);
    EXPECT_EQ(timeline.RetraceOf(ParseShowMoment("CHOMPER", "--from"), "--from"), 1000);
    EXPECT_EQ(timeline.RetraceOf(ParseShowMoment("chomper", "--until"), "--until", SceneEdge::Last), 1999);
    // The recorder's range may reach past the show's end: the run says where it ended.
    EXPECT_EQ(timeline.RetraceOf(ParseShowMoment("5000", "--until"), "--until"), 5000);
    // ShownRetraceOf, unlike RetraceOf, accepts only retraces the show reaches.
    EXPECT_EQ(timeline.ShownRetraceOf(ParseShowMoment("1999", "--at"), "--at"), 1999);
}

TEST(ShowTimelineTest, AMomentTheShowDoesNotReachIsRefusedWithOneLine) {
    const ShowTimeline timeline = Timeline();
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"ball", "--at: the show plays no scene called 'ball' with key 1; it plays warning, reveal, chomper"},
        {"2000", "--at: retrace 2000 is past the show's end at retrace 1999 (0:28.56) with key 1"},
        {"1:00", "--at: retrace 4200 is past the show's end at retrace 1999 (0:28.56) with key 1"},
    };
    for (const auto& c : cases) {
        try {
            timeline.ShownRetraceOf(ParseShowMoment(c.text, "--at"), "--at");
            ADD_FAILURE() << c.text << " was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(ShowTimelineTest, SaysWhereTheShowStands) {
    const ShowTimeline timeline = Timeline();
    // 1000 / 70 = 14.2857 s, written 0:14.29.
    EXPECT_EQ(timeline.Whereabouts(1000), "Chomping disc, 0:14.29 (retrace 1000)");
    // With no scenes only the time is given: 7 / 70 = 0.1 s.
    EXPECT_EQ(ShowTimeline({}, "key 0").Whereabouts(7), "0:00.10 (retrace 7)");
    EXPECT_EQ(timeline.SceneAndTime(1000), "Chomping disc, 0:14.29");
    EXPECT_EQ(ShowTimeline({}, "key 0").SceneAndTime(7), "0:00.10");
}

}  // namespace
}  // namespace zavro
