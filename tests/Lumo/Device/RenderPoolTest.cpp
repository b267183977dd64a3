// The render pool runs every job of a Run once, each on one worker at a time,
// whether its threads sleep between Runs or look out for the next one.

#include "Lumo/Device/RenderPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace lumo {
namespace {

TEST(RenderPool, EveryJobRunsOnceOnOneWorkerAtATime)
{
    for (int threads : {1, 2, 4, 7}) {
        SCOPED_TRACE(threads);
        RenderPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        for (int round = 0; round < 200; ++round) {
            // Back to back (a frame's set-up, then its strips), and after a
            // pause long enough for the threads to sleep.
            const bool anotherFollows = round % 2 == 0;
            if (round % 50 == 49) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const int count = round % 7 == 0 ? round % 3 : 1 + round % 40;
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            std::vector<std::atomic<int>> busy(static_cast<size_t>(threads));
            std::atomic<bool> overlap{false}, badWorker{false};
            pool.Run(
                count,
                [&](int index, int worker) {
                    if (worker < 0 || worker >= threads) {
                        badWorker = true;
                        return;
                    }
                    if (busy[worker].fetch_add(1) != 0) overlap = true;
                    runs[index].fetch_add(1);
                    busy[worker].fetch_sub(1);
                },
                anotherFollows);
            for (int i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "round " << round << " job " << i;
            EXPECT_FALSE(overlap) << "a worker ran two jobs at once";
            EXPECT_FALSE(badWorker);
        }
    }
}

} // namespace
} // namespace lumo
