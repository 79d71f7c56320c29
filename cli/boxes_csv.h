// The boxes file: one CSV row per box the paving drew, in drawing order.
#pragma once

#include "interval/box.h"
#include "paving/staged_file.h"

#include <fstream>
#include <string>

namespace vantrelo {

// Every number as printf's "%.17g" in the C locale, whatever the process locale is, so that the
// row gives back the exact doubles.
std::string exact_number_text(double value);

// Writes the header "x_lo,x_hi,y_lo,y_hi,degree" when opened.
class boxes_csv {
  public:
    // Writes to the file's temporary name. Throws std::runtime_error when it cannot be opened.
    explicit boxes_csv(const staged_file &file);
    // Degree 1 to 4 for a proven box, 0 for an undecided one.
    void add(const box &b, int degree);
    // Flushes and closes; throws std::runtime_error when anything failed to be written.
    void close();

  private:
    std::string final_path_;
    std::ofstream out_;
};

} // namespace vantrelo
