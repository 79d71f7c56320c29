/*
 * Sleeping threads are woken for a job and share its indices with the caller through one counter
 * under one mutex. The pool holds a single job at a time, so a second run() must not start before
 * the first returns.
 */
#include "worker_pool.h"

worker_pool::worker_pool(unsigned threads) {
    // Counting starts at 1 for the calling thread: 4 starts three threads, 0 or 1 none.
    for (unsigned i = 1; i < threads; ++i)
        threads_.emplace_back([this] { serve(); });
}

worker_pool::~worker_pool() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    for (std::thread &t : threads_)
        t.join();
}

void worker_pool::run(std::size_t count, const std::function<void(std::size_t)> &job) {
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        count_ = count;
        next_ = 0;
        ++generation_;
    }
    wake_.notify_all();
    work_through();
    std::unique_lock lock(mutex_);
    // Both conditions matter: with every index handed out, a thread may still be inside the
    // caller's job.
    finished_.wait(lock, [this] { return next_ >= count_ && busy_ == 0; });
    job_ = nullptr;
}

// Takes indices until none is left; the lock is held only to take one.
void worker_pool::work_through() {
    std::unique_lock lock(mutex_);
    while (next_ < count_) {
        const std::size_t i = next_++;
        ++busy_;
        lock.unlock();
        (*job_)(i);
        lock.lock();
        --busy_;
    }
    if (busy_ == 0)
        finished_.notify_all();
}

void worker_pool::serve() {
    unsigned long seen = 0;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            // A worker that slept through a whole job finds no index left and never touches the
            // null job_.
            wake_.wait(lock, [&] { return closing_ || generation_ != seen; });
            if (closing_)
                return;
            seen = generation_;
        }
        work_through();
    }
}
