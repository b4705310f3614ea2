// The random soak of the polarizer laboratory: on top of the promises every program keeps,
// 0 <= Z <= N at all times, and every ratio drawn is Z/N of the counters that the screen
// shows.
#include "lumetra.h"
#include "soak.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace lab::soak {
namespace {

using namespace lumetra_menu;

class LumetraSoak : public Soak {
public:
    using Soak::Soak;

protected:
    void makeProgram(FakePlatform& fake) override {
        lab_ = std::make_unique<Lumetra>(fake);
        shownN_ = shownZ_ = 0;
    }
    void runProgram() override { lab_->run(); }
    void dropProgram() override { lab_.reset(); }
    bool endRequested() const override { return lab_->shell.quitRequested(); }
    const std::vector<MenuChoice>& menuChoices() const override {
        static const std::vector<MenuChoice> choices = {
            {QUIT, 0.25},
            {INFO, 0.5},
            {AUTHOR, 0.5},
            {EXP1, 4},
            {EXP2, 4},
            {EXP3, 4},
            {EXP4, 4},
            {EXP5, 4},
            {EXP6, 4},
            {EXP7, 4},
            {RESET, 3},
            {SNAIL, 2},
            {NORMAL, 3},
            {JET, 5},
            {PICTURE, 3},
            {SOUND, 1},
            {THEORY, 1},
            {OPERATION, 0.5},
            {INDETERMINACY, 0.5},
            {COMPLEMENTARITY, 0.5},
            {REPRODUCIBLE, 0.5},
        };
        return choices;
    }
    void checkState() override {
        if (lab_->N < 0 || lab_->Z < 0 || lab_->Z > lab_->N)
            fail("the counters hold N = " + std::to_string(lab_->N) +
                 ", Z = " + std::to_string(lab_->Z));
    }
    void textDrawn(double, double, const std::string& text) override {
        const Colour colour = fake().colour();
        const Colour background = fake().canvas().textBackground();
        const std::size_t end = text.find_last_not_of(' ');
        if (end == std::string::npos) return;
        const std::string number = text.substr(0, end + 1);
        const std::size_t blanks = text.size() - number.size();
        if (number.find_first_not_of("0123456789.") != std::string::npos) return;
        if (colour == WHITE && background == BLUE) {
            // N after an emission has two blanks, after a reset seven; Z three and six.
            const int value = std::stoi(number);
            if (blanks == 2 || (blanks == 7 && value == 0)) shownN_ = value;
            if (blanks == 3 || (blanks == 6 && value == 0)) shownZ_ = value;
        } else if (colour == WHITE && background == LIGHT_BLUE && (blanks == 6 || blanks == 9)) {
            if (lab_->N == 0) fail("a ratio \"" + number + "\" drawn while N = 0");
            const std::string expected = ratioText(roundRatio(lab_->Z, lab_->N));
            if (text != expected || shownN_ != lab_->N || shownZ_ != lab_->Z)
                fail("the ratio \"" + number + "\" drawn for N = " + std::to_string(lab_->N) +
                     ", Z = " + std::to_string(lab_->Z) + " while the screen shows N = " +
                     std::to_string(shownN_) + ", Z = " + std::to_string(shownZ_));
        }
    }

private:
    std::unique_ptr<Lumetra> lab_;
    std::int32_t shownN_ = 0;
    std::int32_t shownZ_ = 0;
};

std::string soak(std::uint64_t seed, long events) {
    LumetraSoak run(seed, events);
    std::string problem = run.run();
    const std::vector<std::size_t>& heap = run.heapAtStarts();
    std::printf("lumetra soak: seed %llu, %ld events, %d program starts, %.1f virtual hours, heap "
                "at fresh starts %zu kB first, %zu kB last\n",
                static_cast<unsigned long long>(seed), run.eventsApplied(), run.programsStarted(),
                run.virtualMs() / 3.6e6, heap.empty() ? 0 : heap.front() / 1024,
                heap.empty() ? 0 : heap.back() / 1024);
    for (auto h : heap) std::printf("%zu\n", h / 1024);
    return problem;
}

// Seeds that found a fault, with the events it took. A change of the mix or of the soak
// makes them other cases: after one, put each fault back and find its seeds anew.
struct Found {
    const char* name;
    std::uint64_t seed;
    long events;
};

class LumetraSoakFound : public ::testing::TestWithParam<Found> {};

TEST_P(LumetraSoakFound, StaysMended) {
    if (std::getenv("LAB_SOAK_SEED")) GTEST_SKIP() << "one case asked for by its seed";
    const std::string problem = soak(GetParam().seed, GetParam().events);
    EXPECT_TRUE(problem.empty()) << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, LumetraSoakFound,
    ::testing::Values(
        // A photon still flying when an experiment entry reset the counters was counted
        // into the new count: N = 0, Z = 1.
        Found{"PhotonCountedAfterAnExperimentEntry", 2, 60},
        Found{"PhotonCountedAfterTwoExperimentEntries", 3, 60},
        // A sprite kept the size of a wider window and left specks beside its square.
        Found{"SpriteOfAWiderWindowNarrow", 4, 140}, Found{"SpriteOfAWiderWindowTiny", 5, 560}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LumetraSoak, KeepsItsPromisesUnderRandomUse) {
    const Settings s = settingsFromEnvironment(20260310, LAB_SOAK_DEFAULT_EVENTS);
    const std::string problem = soak(s.seed, s.events);
    EXPECT_TRUE(problem.empty()) << problem;
}

} // namespace
} // namespace lab::soak
