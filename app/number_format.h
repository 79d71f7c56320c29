// Numbers as the window shows and reads them, with the decimal separator of the user's locale.
#pragma once

#include <string>

namespace vantrelo {

class number_format {
  public:
    explicit number_format(char decimal_separator = '.') : decimal_separator_(decimal_separator) {}
    // The separator of the user's locale; '.' when the locale's is not a single ASCII character.
    static number_format user_locale();

    char decimal_separator() const { return decimal_separator_; }
    // The general format: "-6", "0.01", "1E-5", or "-0,1" under a comma locale.
    std::string text(double value) const;
    // Bound and precision texts are read in the classic locale, where a comma ends the number.
    // Reading the locale's separator as a point makes every number the window shows read back as
    // itself under a comma locale too; a typed point still reads as a point.
    std::string classic(std::string typed) const;
    // classic(), then the classic conversion: the longest decimal prefix, 0 for no number.
    double value(const std::string &typed) const;

  private:
    char decimal_separator_;
};

} // namespace vantrelo
