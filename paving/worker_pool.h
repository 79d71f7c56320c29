// A fixed set of threads that run one indexed job at a time, the calling thread taking part.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class worker_pool {
  public:
    explicit worker_pool(unsigned threads);
    ~worker_pool();
    worker_pool(const worker_pool &) = delete;
    worker_pool &operator=(const worker_pool &) = delete;

    // Calls job(i) for every i below count, spread over the threads; returns when all are done.
    // job must not throw.
    void run(std::size_t count, const std::function<void(std::size_t)> &job);

  private:
    void serve();
    void work_through();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(std::size_t)> *job_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    std::size_t busy_ = 0;
    unsigned long generation_ = 0;
    bool closing_ = false;
};
