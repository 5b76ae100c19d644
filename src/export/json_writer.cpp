/*
 * Appends JSON tokens to the caller's string as the calls arrive. Values, names and opening
 * brackets first pass through separate(), which decides from the depth, the per-level member flags
 * and the after-key flag whether a comma and a line break are due. Closing brackets skip it and
 * step the depth back, so begin and end calls must pair up.
 */
#include "export/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace kontur {

void JsonWriter::separate() {
    // A value right after its name needs neither comma nor line break; clearing the flag lets the
    // next name start a new member.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    // Level d keeps its flag at index d - 1, so a value at depth 0 has none.
    if (depth_ == 0)
        return;
    bool& has_members = has_members_[static_cast<std::size_t>(depth_ - 1)];
    if (has_members)
        out_ += ',';
    has_members = true;
    new_line(depth_);
}

void JsonWriter::new_line(int level) {
    if (layout_ == JsonLayout::OneLine)
        return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(2 * level), ' ');
}

void JsonWriter::open(char bracket) {
    separate();
    out_ += bracket;
    // The slot may still be true from an earlier sibling at this level, which would put a comma
    // before the first member. With 16 slots, nesting may go 16 deep at most.
    has_members_[static_cast<std::size_t>(depth_)] = false;
    ++depth_;
}

void JsonWriter::close(char bracket) {
    --depth_;
    // An empty container closes on the same line, as [] or {}.
    if (has_members_[static_cast<std::size_t>(depth_)])
        new_line(depth_);
    out_ += bracket;
}

void JsonWriter::key(std::string_view name) {
    // Writing the name as a text value supplies its comma, indentation and escaping. The flag is
    // set only afterwards, or the name itself would consume it.
    value(name);
    out_ += layout_ == JsonLayout::OneLine ? ":" : ": ";
    after_key_ = true;
}

void JsonWriter::value(double number) {
    separate();
    if (!std::isfinite(number)) {
        out_ += "null";
        return;
    }
    // The shortest round-trip form that nlohmann's serializer writes, so that
    // this JSON and one the library dumps are the same bytes.
    std::array<char, 64> buffer;
    const char* end =
        nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    out_.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

void JsonWriter::value(int number) {
    separate();
    std::array<char, 16> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    out_.append(buffer.data(), result.ptr);
}

void JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
}

void JsonWriter::value(std::string_view text) {
    separate();
    constexpr char HEX[] = "0123456789abcdef";
    out_ += '"';
    // Keys and captions need no escape: they go over whole.
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
    if (plain) {
        out_ += text;
        out_ += '"';
        return;
    }
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    out_ += "\\u00";
                    out_ += HEX[byte >> 4];
                    out_ += HEX[byte & 0xF];
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}

}  // namespace kontur
