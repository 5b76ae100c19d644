/*
 * Turns the values of a calculation into the text of a link, and a link back into key presses. On
 * the way out, typed_text_of writes each number as it would be typed and link_fragment joins the
 * pairs. On the way in, keys_typing_link looks each field up by name, so the pairs may stand in
 * any order while the keys follow INPUT_FIELDS.
 */
#include "platform/web/link_values.h"

#include <optional>

#include "screen/keys.h"
#include "text/cp437.h"
#include "text/fixed_text.h"
#include "text/numbers.h"

namespace kontur {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; a "%" that starts no escape stays as it is.
std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, an "A", while "%4" at
        // the end stays as it is.
        if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
            hex_digit(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The value the fragment gives the field called name (the first, when named twice).
std::optional<std::string> value_named(std::string_view fragment, std::string_view name) {
    while (!fragment.empty()) {
        const std::size_t end = fragment.find('&');
        const std::string_view pair = fragment.substr(0, end);
        const std::size_t equals = pair.find('=');
        // The pair is split before it is decoded, so a value may hold "&" as %26. Only the first
        // "=" splits, and a pair without one is passed over.
        if (equals != std::string_view::npos && percent_decoded(pair.substr(0, equals)) == name)
            return percent_decoded(pair.substr(equals + 1));
        if (end == std::string_view::npos)
            break;
        fragment.remove_prefix(end + 1);
    }
    return std::nullopt;
}

}  // namespace

float field_value(const ContourInput& values, int field) {
    return values.*INPUT_FIELDS.at(static_cast<std::size_t>(field)).member;
}

std::string typed_text_of(float value) {
    std::string text = plain_number(value);
    // Zeros are cut only when there is a point, so "100" keeps its own; "2.500" becomes "2.5", and
    // "10.000" becomes "10." and then "10".
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    // A text such as "-0" reads as zero but is not the "0" the entry takes.
    if (parse_number(text) == 0)
        return "0";
    return text;
}

std::string link_fragment(const ContourInput& values, int count) {
    std::string fragment;
    for (int field = 0; field < count && field < ENTRY_FIELD_COUNT; ++field) {
        if (!fragment.empty())
            fragment += '&';
        fragment += INPUT_FIELDS[static_cast<std::size_t>(field)].link_name;
        fragment += '=';
        fragment += typed_text_of(field_value(values, field));
    }
    return fragment;
}

std::string results_fragment(const ContourInput& values, float display_mode) {
    std::string fragment = link_fragment(values, ENTRY_FIELD_COUNT);
    if (display_mode != 0) {
        fragment += '&';
        fragment += LINK_DISPLAY_MODE_NAME;
        fragment += "=1";
    }
    return fragment;
}

std::vector<std::string> keys_typing_link(std::string_view fragment) {
    std::vector<std::string> keys;
    int fields = 0;
    for (const InputField& field : INPUT_FIELDS) {
        const std::optional<std::string> value = value_named(fragment, field.link_name);
        if (!value)
            break;
        // A field named with an empty value counts too and types Enter alone.
        ++fields;
        if (keys.empty())
            keys.emplace_back(" ");  // leaves the title screen
        for (const char c : utf8_to_cp437(*value))
            if (static_cast<unsigned char>(c) >= 32 && c != '\x7f')
                keys.emplace_back(1, c);
        keys.emplace_back(KEY_ENTER);
    }
    // A missing name gives nullopt, which never equals "1". The count keeps D from being typed
    // into an entry that is still open.
    if (fields == ENTRY_FIELD_COUNT && value_named(fragment, LINK_DISPLAY_MODE_NAME) == "1")
        keys.emplace_back("D");
    return keys;
}

}  // namespace kontur
