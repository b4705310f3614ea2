// The random soak of the polarizer laboratory: on top of the promises every program keeps,
// 0 <= Z <= N at all times, and every ratio drawn is Z/N of the counters that the screen
// shows. With the evaluation's items in the mix as well: every logged row has N > 0 and
// 0 <= Z <= N, the log only grows unless it is cleared, and every chart point lies within
// its interval inside [0, 1]. The save dialogs are cancelled (the fake has no paths).
#include "evaluation.h"
#include "lumetra.h"
#include "soak.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>

namespace lab::soak {
namespace {

using namespace lumetra_menu;

class LumetraSoak : public Soak {
public:
    LumetraSoak(std::uint64_t seed, long events, bool withEvaluation)
        : Soak(seed, events), withEvaluation_(withEvaluation) {}

protected:
    void makeProgram(FakePlatform& fake) override {
        lab_ = std::make_unique<Lumetra>(fake);
        shownN_ = shownZ_ = 0;
        loggedRows_ = 0;
        chartsSeen_ = 0;
        lastRowTime_ = {};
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
        // The evaluation's items come on top of the mix above, which stays as it is so that
        // the seeds found with it keep their cases.
        static const std::vector<MenuChoice> withEvaluation = [] {
            std::vector<MenuChoice> c = choices;
            c.insert(c.end(), {{LOG_PAGE, 1}, {CHART, 1}, {SAVE_CSV, 1}, {CLEAR_LOG, 0.5}});
            return c;
        }();
        return withEvaluation_ ? withEvaluation : choices;
    }
    void checkState() override {
        if (lab_->N < 0 || lab_->Z < 0 || lab_->Z > lab_->N)
            fail("the counters hold N = " + std::to_string(lab_->N) +
                 ", Z = " + std::to_string(lab_->Z));
        // Rows go only all at once, when the log is cleared: after a shrink every row is one
        // that ended after the last row seen before.
        const std::vector<Measurement>& log = lab_->measurementLog;
        std::size_t fresh = loggedRows_;
        if (log.size() < loggedRows_) {
            for (const Measurement& m : log)
                if (timeOf(m.time) < lastRowTime_)
                    fail("the log shrank from " + std::to_string(loggedRows_) + " to " +
                         std::to_string(log.size()) + " rows but kept an older one");
            fresh = 0;
        }
        for (std::size_t i = fresh; i < log.size(); ++i)
            if (log[i].N <= 0 || log[i].Z < 0 || log[i].Z > log[i].N || log[i].running)
                fail("logged row " + std::to_string(i + 1) + " holds N = " +
                     std::to_string(log[i].N) + ", Z = " + std::to_string(log[i].Z));
        if (!log.empty()) lastRowTime_ = timeOf(log.back().time);
        loggedRows_ = log.size();
        const std::vector<Chart>& charts = fake().charts;
        for (; chartsSeen_ < charts.size(); ++chartsSeen_)
            for (const ChartPoint& p : charts[chartsSeen_].points)
                if (!(0 <= p.low && p.low <= p.y && p.y <= p.high && p.high <= 1 && p.x >= 0 &&
                      p.x < 180))
                    fail("a chart point (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                         ") lies outside its interval or the axes");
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
    static std::tuple<int, int, int, int, int, int> timeOf(const LocalTime& t) {
        return {t.year, t.month, t.day, t.hour, t.minute, t.second};
    }
    bool withEvaluation_;
    std::tuple<int, int, int, int, int, int> lastRowTime_{};
    std::size_t loggedRows_ = 0;
    std::size_t chartsSeen_ = 0;
    std::unique_ptr<Lumetra> lab_;
    std::int32_t shownN_ = 0;
    std::int32_t shownZ_ = 0;
};

std::string soak(std::uint64_t seed, long events, bool withEvaluation = false) {
    LumetraSoak run(seed, events, withEvaluation);
    std::string problem = run.run();
    const std::vector<std::size_t>& heap = run.heapAtStarts();
    std::printf(
        "lumetra soak%s: seed %llu, %ld events, %d program starts, %.1f virtual hours, heap "
        "at fresh starts %zu kB first, %zu kB last\n",
        withEvaluation ? " with the evaluation" : "", static_cast<unsigned long long>(seed),
        run.eventsApplied(), run.programsStarted(), run.virtualMs() / 3.6e6,
        heap.empty() ? 0 : heap.front() / 1024, heap.empty() ? 0 : heap.back() / 1024);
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

// A quarter of the events: the first case carries the full count, and CI's time is shared.
TEST(LumetraSoak, KeepsItsPromisesWithTheEvaluationInTheMix) {
    const Settings s = settingsFromEnvironment(20260302, LAB_SOAK_DEFAULT_EVENTS / 4);
    const std::string problem = soak(s.seed, s.events, true);
    EXPECT_TRUE(problem.empty()) << problem;
}

} // namespace
} // namespace lab::soak
