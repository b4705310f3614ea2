// Runs two programs alternately, several times each, and prints the ratios of their median
// wall time from spawn to exit and of their median peak resident memory (first / second).
//
//   bench_compare RUNS TIME_NAME MEMORY_NAME PROGRAM_A PROGRAM_B
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double wallMs;
    long peakKb;
};

bool runOnce(const char* program, Run& run) {
    char* argv[] = {const_cast<char*>(program), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s RUNS TIME_NAME MEMORY_NAME PROGRAM_A PROGRAM_B\n", argv[0]);
        return 2;
    }
    int runs = std::max(1, std::atoi(argv[1]));
    std::vector<double> wall[2];
    std::vector<long> peak[2];
    Run warmup{};
    // One unmeasured start of each fills the file caches.
    for (int p = 0; p < 2; ++p) runOnce(argv[4 + p], warmup);
    for (int i = 0; i < runs; ++i) {
        for (int p = 0; p < 2; ++p) {
            Run run{};
            if (!runOnce(argv[4 + p], run)) {
                std::fprintf(stderr, "%s failed\n", argv[4 + p]);
                return 1;
            }
            wall[p].push_back(run.wallMs);
            peak[p].push_back(run.peakKb);
        }
    }
    double wallA = median(wall[0]), wallB = median(wall[1]);
    long peakA = median(peak[0]), peakB = median(peak[1]);
    std::printf("%s: %.3f (<= 1.5; %.1f ms against %.1f ms)\n", argv[2], wallA / wallB, wallA,
                wallB);
    std::printf("%s: %.3f (<= 1.5; %ld KiB against %ld KiB)\n", argv[3],
                static_cast<double>(peakA) / static_cast<double>(peakB), peakA, peakB);
    return 0;
}
