// Runs work on a thread with a stack of a given size: the walks over formula trees must fit the
// stacks of the threads that run them, whatever the platform's default.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>

namespace vantrelo {

// Rethrows what work threw; throws std::runtime_error when no such thread can be made.
inline void run_on_stack(std::size_t stack_bytes, const std::function<void()> &work) {
    struct call {
        const std::function<void()> &work;
        std::exception_ptr error;
    } state{work, nullptr};
    const auto entry = [](void *arg) -> void * {
        call &c = *static_cast<call *>(arg);
        try {
            c.work();
        } catch (...) {
            c.error = std::current_exception();
        }
        return nullptr;
    };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_bytes);
    pthread_t thread;
    const int made = pthread_create(&thread, &attributes, entry, &state);
    pthread_attr_destroy(&attributes);
    if (made != 0)
        throw std::runtime_error("cannot make a thread");
    pthread_join(thread, nullptr);
    if (state.error)
        std::rethrow_exception(state.error);
}

// What worker threads get on Linux by default, and no more may be assumed of them.
inline constexpr std::size_t worker_stack_bytes = 8u << 20;

} // namespace vantrelo
