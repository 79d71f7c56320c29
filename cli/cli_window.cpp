#include "cli/cli_window.h"

#include "paving/number_text.h"

namespace vantrelo {

void cli_window::set_label_caption(int k, const std::string &caption) { labels_[k - 4] = caption; }

canvas &cli_window::paint_box(int k) {
    if (k == 1) {
        return domain_;
    }
    return image_;
}

// No user locale on the command line: the point is the decimal separator.
std::string cli_window::number_text(double value) const { return float_to_str(value, '.'); }

} // namespace vantrelo
