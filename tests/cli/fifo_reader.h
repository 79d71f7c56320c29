// Reads a FIFO in a thread of its own until its writer closes it.
#pragma once

#include <atomic>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace vantrelo {

class fifo_reader {
  public:
    explicit fifo_reader(std::string path)
        : path_(std::move(path)), thread_([this] {
              const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
              char buffer[4096];
              for (ssize_t size; fd >= 0 && (size = read(fd, buffer, sizeof buffer)) > 0;) {
                  received_.append(buffer, static_cast<std::size_t>(size));
              }
              if (fd >= 0) {
                  close(fd);
              }
              done_.store(true);
          }) {}
    fifo_reader(const fifo_reader &) = delete;
    fifo_reader &operator=(const fifo_reader &) = delete;
    ~fifo_reader() { finish(); }

    // What the writers wrote, once they are done. A reader still waiting for a writer that never
    // came is let go by one that writes nothing.
    const std::string &received() {
        finish();
        return received_;
    }

  private:
    std::string path_;
    std::string received_;
    std::atomic<bool> done_{false};
    std::thread thread_;

    // Opening for writing fails until the reader has opened: try until it is done.
    void finish() {
        if (!thread_.joinable()) {
            return;
        }
        while (!done_.load()) {
            const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                close(fd);
            }
            usleep(1000);
        }
        thread_.join();
    }
};

} // namespace vantrelo
