// The DAC recorder keeps one DAC a retrace, the display's as it stands at each, reading the
// display again only when it has changed; a restart forgets what it kept.

#include "host/inspector/DacRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/TestSupport.h"

namespace zavro {
namespace {

// A display whose DAC is filled with one value, counting how often it is read.
class FakeDisplay final : public FrameSource {
public:
    void Show(std::uint8_t component) {
        component_ = component;
        ++changes_;
    }
    int Reads() const { return reads_; }

    void CaptureFrame(Frame& frame) const override {
        ++reads_;
        frame.dac.fill(component_);
    }
    std::uint64_t DisplayChangeCount() const override { return changes_; }
    std::uint64_t VideoMemoryChangeCount() const override { return 0; }

private:
    std::uint8_t component_ = 0;
    std::uint64_t changes_ = 0;
    mutable int reads_ = 0;
};

TEST(DacRecorder, KeepsEachRetracesDacAndReadsTheDisplayOnlyWhenItChanged) {
    FakeDisplay display;
    DacRecorder recorder(4);
    display.Show(10);
    recorder.Record(display);
    recorder.Record(display);
    display.Show(20);
    recorder.Record(display);
    recorder.Record(display);
    recorder.Record(display);

    ASSERT_EQ(recorder.History().Size(), 4u);
    EXPECT_EQ(recorder.History().Back(0), testing::DacFilledWith(20));
    EXPECT_EQ(recorder.History().Back(2), testing::DacFilledWith(20));
    EXPECT_EQ(recorder.History().Back(3), testing::DacFilledWith(10));
    EXPECT_TRUE(recorder.History().Changed().none()) << "the last two retraces show the same DAC";
    EXPECT_EQ(display.Reads(), 2) << "read once for each change";
}

TEST(DacRecorder, ARestartForgetsTheRetracesKeptAndReadsTheDisplayAgain) {
    FakeDisplay display;
    DacRecorder recorder(4);
    display.Show(10);
    recorder.Record(display);
    recorder.Record(display);
    recorder.Restart();
    EXPECT_EQ(recorder.History().Size(), 0u);

    // A new run's display may stand where the old one stood, with the same change count.
    recorder.Record(display);
    EXPECT_EQ(recorder.History().Size(), 1u);
    EXPECT_EQ(recorder.History().Back(0), testing::DacFilledWith(10));
    EXPECT_EQ(display.Reads(), 2);
}

}  // namespace
}  // namespace zavro
