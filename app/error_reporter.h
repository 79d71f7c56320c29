// Where the window's handlers and runs send the faults that end them: a message box in the
// program, a record in the tests.
#pragma once

#include <exception>
#include <string>

namespace vantrelo {

class error_reporter {
  public:
    virtual ~error_reporter() = default;
    virtual void report(const std::string &message) = 0;
};

class message_box_reporter : public error_reporter {
  public:
    void report(const std::string &message) override;
};

// Prints each message on standard error and remembers that one came: for the tools that drive
// the window unattended, where a message box would hold them.
class printing_reporter : public error_reporter {
  public:
    void report(const std::string &message) override;
    bool faults = false;
};

// Names the fault of an exception caught by a handler or a run: the refused formula or domain and
// why, the arithmetic fault, exhausted memory or the exception's own text.
std::string fault_message(const std::exception_ptr &fault);

// Runs a handler's work; a fault ends it and is reported, and the window goes on.
template <class Work> void reporting_faults(error_reporter &errors, Work &&work) {
    try {
        work();
    } catch (...) {
        errors.report(fault_message(std::current_exception()));
    }
}

} // namespace vantrelo
