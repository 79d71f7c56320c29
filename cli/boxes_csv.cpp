/*
 * Streams boxes as CSV rows into a staged file's temporary name, while errors name the final path.
 * The constructor writes the header, add appends rows, and close must come last, as it alone
 * reports failed writes.
 */
#include "cli/boxes_csv.h"

#include <charconv>
#include <locale>
#include <stdexcept>

namespace vantrelo {

namespace {

std::runtime_error write_error(const std::string &path) {
    return std::runtime_error("cannot write " + path);
}

} // namespace

std::string exact_number_text(double value) {
    // to_chars in the general format with a precision is printf's %g in the C locale.
    char buffer[32];
    // The longest text takes 24 characters (sign, 17 digits, point, e-308), so the buffer
    // suffices.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

boxes_csv::boxes_csv(const staged_file &file)
    : final_path_(file.final_path()), out_(file.temporary_path()) {
    if (!out_) {
        throw write_error(final_path_);
    }
    out_.imbue(std::locale::classic());
    out_ << "x_lo,x_hi,y_lo,y_hi,degree\n";
}

void boxes_csv::add(const box &b, int degree) {
    out_ << exact_number_text(b[1].lower()) << ',' << exact_number_text(b[1].upper()) << ','
         << exact_number_text(b[2].lower()) << ',' << exact_number_text(b[2].upper()) << ','
         << degree << '\n';
}

void boxes_csv::close() {
    out_.close();
    // Stream errors persist, so this also catches a row that failed in add.
    if (!out_) {
        throw write_error(final_path_);
    }
}

} // namespace vantrelo
