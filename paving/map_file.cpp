#include "paving/map_file.h"

#include "paving/run_driver.h"
#include "paving/staged_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace vantrelo {

namespace {

constexpr std::string_view blanks = " \t";
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The keys in the order map_text writes them.
enum class key { f1, f2, x, y, epsilon, mode };
// Indexed by the value of key, so the two lists must keep the same order and length.
constexpr std::array<std::string_view, 6> key_names = {"f1", "f2", "x", "y", "epsilon", "mode"};

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // A non-blank exists here, so the second search cannot fail: "  a b " gives 4 - 2 + 1 = 3
    // characters, "a b".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Well-formed UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool is_utf8(std::string_view text) {
    struct lead {
        unsigned char first_lo, first_hi, second_lo, second_hi;
        int continuations;
    };
    // The ranges of the second byte differ by lead byte, which is what rules out overlong forms,
    // surrogates and values past the limit; a lead byte in no row is refused. E2 82 AC matches the
    // third row, passes both continuation checks and moves i on by 3.
    constexpr lead leads[] = {
        {0xC2, 0xDF, 0x80, 0xBF, 1}, {0xE0, 0xE0, 0xA0, 0xBF, 2}, {0xE1, 0xEC, 0x80, 0xBF, 2},
        {0xED, 0xED, 0x80, 0x9F, 2}, {0xEE, 0xEF, 0x80, 0xBF, 2}, {0xF0, 0xF0, 0x90, 0xBF, 3},
        {0xF1, 0xF3, 0x80, 0xBF, 3}, {0xF4, 0xF4, 0x80, 0x8F, 3},
    };
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = byte(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const lead *found = std::find_if(std::begin(leads), std::end(leads), [c](const lead &l) {
            return c >= l.first_lo && c <= l.first_hi;
        });
        // The length test must come before the reads of byte i + 1: it stops a sequence cut off by
        // the end of the text from being read past it.
        if (found == std::end(leads) || i + found->continuations >= text.size() ||
            byte(i + 1) < found->second_lo || byte(i + 1) > found->second_hi)
            return false;
        for (int k = 2; k <= found->continuations; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                return false;
        }
        i += found->continuations + 1;
    }
    return true;
}

bound_texts read_bounds(std::string_view name, std::string_view value) {
    std::vector<std::string> numbers;
    // Runs of blanks count as one separator. For "-1  2.5" the numbers are cut at 0 to 2 and 4 to
    // 7; the search from 7 then finds nothing and ends the loop.
    for (std::size_t at = value.find_first_not_of(blanks); at != std::string_view::npos;) {
        const std::size_t end = std::min(value.find_first_of(blanks, at), value.size());
        numbers.emplace_back(value.substr(at, end - at));
        at = value.find_first_not_of(blanks, end);
    }
    if (numbers.size() != 2) {
        throw map_file_error(0, "'" + std::string(name) +
                                    "' needs two numbers, lower and upper, not '" +
                                    std::string(value) + "'");
    }
    const std::string side = "[" + std::string(name) + "]";
    try {
        // Called for its exception alone: the result is dropped and the bounds are kept as the
        // text given, so no digits are lost to a conversion here.
        read_bound(numbers[0], ("lower bound of " + side).c_str());
        read_bound(numbers[1], ("upper bound of " + side).c_str());
    } catch (const run_error &e) {
        throw map_file_error(0, e.what());
    }
    return {numbers[0], numbers[1]};
}

double read_epsilon(std::string_view value) {
    double number = 0;
    const char *end = value.data() + value.size();
    const auto result = std::from_chars(value.data(), end, number);
    // The whole value must be consumed, so "1e-3x" is refused, and so is a number out of double's
    // range. The finite test is needed for NaN as well as infinity, since NaN <= 0 is false.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(number) || number <= 0)
        throw map_file_error(0,
                             "'epsilon' needs a positive number, not '" + std::string(value) + "'");
    return number;
}

rounding_mode read_mode(std::string_view value) {
    if (value == "nearest")
        return rounding_mode::nearest;
    if (value == "rigorous")
        return rounding_mode::rigorous;
    throw map_file_error(0, "'mode' is nearest or rigorous, not '" + std::string(value) + "'");
}

// Sets the key's field of map from its value, blanks around it taken off. Throws map_file_error
// without a line.
void read_value(map_file &map, key k, std::string_view value) {
    const std::string_view name = key_names[static_cast<std::size_t>(k)];
    value = trimmed(value);
    if (value.empty())
        throw map_file_error(0, "'" + std::string(name) + "' has no value");
    // read_line has checked its whole line already; this covers the values that map_text passes in
    // directly.
    if (!is_utf8(value))
        throw map_file_error(0, "'" + std::string(name) + "' is not UTF-8 text");
    switch (k) {
    case key::f1:
        map.f1 = std::string(value);
        break;
    case key::f2:
        map.f2 = std::string(value);
        break;
    case key::x:
        map.x = read_bounds(name, value);
        break;
    case key::y:
        map.y = read_bounds(name, value);
        break;
    case key::epsilon:
        map.epsilon = read_epsilon(value);
        break;
    case key::mode:
        map.mode = read_mode(value);
        break;
    }
}

key find_key(std::string_view name) {
    for (std::size_t k = 0; k < key_names.size(); ++k) {
        if (key_names[k] == name)
            return static_cast<key>(k);
    }
    throw map_file_error(0, "unknown key '" + std::string(name) + "'");
}

// The parse of a map file, one line at a time; remembers where each key was given.
class map_reader {
  public:
    void read_line(std::string_view line) {
        if (!is_utf8(line))
            throw map_file_error(0, "not UTF-8 text");
        line = trimmed(line);
        // A # starts a comment only as the first non-blank of a line; after a value it is part of
        // that value.
        if (line.empty() || line.front() == '#')
            return;
        // Split at the first equals sign, so a value may itself contain others.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            throw map_file_error(0, "expected 'key = value', not '" + std::string(line) + "'");
        const key k = find_key(trimmed(line.substr(0, equals)));
        int &first = given_on_[static_cast<std::size_t>(k)];
        // Lines count from 1, so 0 means the key has not been given yet.
        if (first != 0) {
            throw map_file_error(0, "'" + std::string(key_names[static_cast<std::size_t>(k)]) +
                                        "' given twice (first on line " + std::to_string(first) +
                                        ")");
        }
        read_value(map_, k, line.substr(equals + 1));
        first = line_;
    }

    map_file read(std::string_view text) {
        // Dropped at the very start only; left there, the mark would become part of the first
        // line's text and spoil its key.
        if (text.starts_with(byte_order_mark))
            text.remove_prefix(byte_order_mark.size());
        while (!text.empty()) {
            ++line_;
            const std::size_t end = std::min(text.find('\n'), text.size());
            // Both \n and \r\n endings are accepted, and the last line needs neither.
            std::string_view line = text.substr(0, end);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            try {
                read_line(line);
            } catch (const map_file_error &e) {
                throw map_file_error(line_, e.what());
            }
            // Capped because the last line may lack a newline: with 7 characters left and none
            // found, end is 7 and end + 1 would pass the end.
            text.remove_prefix(std::min(end + 1, text.size()));
        }
        return map_;
    }

  private:
    map_file map_;
    int line_ = 0;
    std::array<int, key_names.size()> given_on_{};
};

std::string number_text(double value) {
    // The shortest text that reads back as the same double.
    char buffer[32];
    // The longest shortest-form double takes 24 characters, so the buffer cannot run out. No
    // terminator is written; the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The value text of each key the map sets, in key order.
std::vector<std::pair<key, std::string>> values_of(const map_file &map) {
    std::vector<std::pair<key, std::string>> values;
    const auto add = [&values](key k, const auto &field, auto text) {
        if (field)
            values.emplace_back(k, text(*field));
    };
    const auto as_is = [](const std::string &s) { return s; };
    const auto pair = [](const bound_texts &b) { return b.lower + " " + b.upper; };
    add(key::f1, map.f1, as_is);
    add(key::f2, map.f2, as_is);
    add(key::x, map.x, pair);
    add(key::y, map.y, pair);
    add(key::epsilon, map.epsilon, number_text);
    // These words must stay the ones read_mode accepts, or map_text would refuse its own output.
    add(key::mode, map.mode, [](rounding_mode m) {
        return std::string(m == rounding_mode::rigorous ? "rigorous" : "nearest");
    });
    return values;
}

} // namespace

map_file_error::map_file_error(int line, const std::string &message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      line_(line) {}

map_file parse_map(std::string_view text) { return map_reader().read(text); }

// Each value is read back as parse_map will read it, so that what is written is what is read.
std::string map_text(const map_file &map) {
    std::string text;
    map_file read_back;
    for (const auto &[k, value] : values_of(map)) {
        const std::string_view name = key_names[static_cast<std::size_t>(k)];
        // Neither trimmed nor is_utf8 rejects a line break, and a formula "x\ny = 0 1" would read
        // back as two keys.
        if (value.find_first_of("\r\n") != std::string::npos)
            throw map_file_error(0, "'" + std::string(name) + "' holds a line break");
        read_value(read_back, k, value);
        text += std::string(name) + " = " + std::string(trimmed(value)) + "\n";
    }
    return text;
}

map_file read_map_file(const std::string &path) {
    // Binary mode leaves line endings and bytes as they are for the parser. The deleter is not run
    // when the open fails, as the pointer is then null.
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"),
                                                                std::fclose);
    // Reads errno when called, so it must be called before anything else can change it.
    const auto failure = [&path] {
        return std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    };
    if (!file)
        throw failure();
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, got);
    // fread returns 0 both at the end and on an error; this tells them apart, so a partly read
    // file is not parsed.
    if (std::ferror(file.get()))
        throw failure();
    return parse_map(text);
}

void write_map_file(const map_file &map, const std::string &path) {
    // Made before the staged file is opened, so a map that cannot be written throws before any
    // file is touched.
    const std::string text = map_text(map);
    staged_file file(path);
    file.write(text);
    file.commit();
}

} // namespace vantrelo
