/*
 * Turns a caught exception into a message and delivers it, in a message box or on standard error.
 * The exception's type selects the prefix in fault_message, and reporting_faults passes the result
 * to the reporter its caller holds.
 */
#include "app/error_reporter.h"

#include "interval/fp_fault.h"
#include "paving/pave.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <new>

namespace vantrelo {

void message_box_reporter::report(const std::string &message) {
    // The box is modal: the handler that failed returns only after the user dismisses it.
    QMessageBox::critical(QApplication::activeWindow(), "Vantrelo",
                          QString::fromStdString(message));
}

void printing_reporter::report(const std::string &message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    faults = true;
}

std::string fault_message(const std::exception_ptr &fault) {
    try {
        // The pointer must not be null. Handlers are tried from top to bottom, so std::exception
        // has to stay below std::bad_alloc, or "Out of memory" would never be returned.
        std::rethrow_exception(fault);
    } catch (const domain_refused &error) {
        return std::string("Domain refused: ") + error.what();
    } catch (const budget_exceeded &error) {
        return std::string("Run stopped: ") + error.what();
    } catch (const run_error &error) {
        return std::string("Formula refused: ") + error.what();
    } catch (const arithmetic_fault &error) {
        return std::string("Arithmetic fault: ") + error.what();
    } catch (const std::bad_alloc &) {
        return "Out of memory";
    } catch (const std::exception &error) {
        return error.what();
    } catch (...) {
        return "Unknown error";
    }
}

} // namespace vantrelo
