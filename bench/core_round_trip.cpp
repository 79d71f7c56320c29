// How long a cache line takes to go from one core to another and back: two threads pass a count
// to each other through one atomic, and the program prints the median round trip over batches, in
// nanoseconds. On a virtual machine the two cores may share a cache or sit on separate dies, and
// the host moves them from minute to minute; the fine pavings' thread table prints this beside
// its speed-ups, as every line that the threads share costs such a trip.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int batches = 9;
constexpr int trips = 20000;

alignas(64) std::atomic<long> baton{0};

// The other thread answers each odd count with the next even one.
void answer(long last) {
    for (long seen = 1; seen < last; seen += 2) {
        while (baton.load(std::memory_order_acquire) != seen) {
        }
        baton.store(seen + 1, std::memory_order_release);
    }
}

} // namespace

int main() {
    // One core would pass the count at each time slice.
    if (std::thread::hardware_concurrency() < 2) {
        std::puts("-");
        return 0;
    }
    const long last = 2L * batches * trips;
    std::thread other(answer, last);
    std::vector<double> nanoseconds;
    long count = 0;
    for (int b = 0; b < batches; ++b) {
        const auto start = std::chrono::steady_clock::now();
        for (int t = 0; t < trips; ++t) {
            baton.store(++count, std::memory_order_release);
            ++count;
            while (baton.load(std::memory_order_acquire) != count) {
            }
        }
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        nanoseconds.push_back(took.count() / trips);
    }
    other.join();
    std::nth_element(nanoseconds.begin(), nanoseconds.begin() + batches / 2, nanoseconds.end());
    std::printf("%.0f\n", nanoseconds[batches / 2]);
}
