// Every line the programs say carries the program's name and arrives whole, whichever
// thread says it.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/messages/ProgramMessages.h"

namespace zavro {
namespace {

// Restores the name and the stream the other tests expect.
class ProgramMessagesTest : public ::testing::Test {
protected:
    ~ProgramMessagesTest() override {
        SetProgramName("zavro");
        SetMessageStream(std::cerr);
    }
};

TEST_F(ProgramMessagesTest, ALineIsTheProgramsNameAndTheText) {
    std::ostringstream said;
    SetMessageStream(said);
    Say("before any name is set");
    SetProgramName("zavro-record");
    Say("cannot write out.wav");
    Say(said, "");
    EXPECT_EQ(said.str(), "zavro: before any name is set\nzavro-record: cannot write out.wav\nzavro-record: \n");
    EXPECT_EQ(ProgramName(), "zavro-record");
    // The characters a signal handler writes as they are.
    EXPECT_EQ(MessagePrefix(), "zavro-record: ");
    SetProgramName(std::string(100, 'n'));
    EXPECT_EQ(MessagePrefix(), std::string(63, 'n') + ": ");
}

TEST_F(ProgramMessagesTest, LinesOfSeveralThreadsNeverRunIntoEachOther) {
    std::ostringstream said;
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&said, thread] {
                const std::string text = "thread " + std::to_string(thread) + std::string(200, 'x');
                for (int line = 0; line < kLines; ++line) Say(said, text);
            });
        }
    }
    std::istringstream lines(said.str());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        ASSERT_TRUE(line.starts_with("zavro: thread ") && line.ends_with(std::string(200, 'x')) &&
                    line.size() == std::string("zavro: thread 0").size() + 200)
            << line;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

}  // namespace
}  // namespace zavro
