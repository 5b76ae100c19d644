#include "language/language.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifndef __EMSCRIPTEN__
#include <libintl.h>
#include <locale.h>
#endif

namespace kontur {

namespace {

bool names_german(std::string_view entry) {
    return entry.starts_with("de");
}

bool names_english(std::string_view entry) {
    return entry.starts_with("en") || entry == "C" || entry.starts_with("C.") || entry == "POSIX";
}

}  // namespace

Language language_of_environment(const char* (*lookup)(const char* name)) {
    const char* list = lookup("LANGUAGE");
    for (std::string_view rest = list != nullptr ? list : ""; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (names_german(entry))
            return Language::German;
        if (names_english(entry))
            return Language::English;
        rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(name);
        if (value != nullptr && *value != '\0')
            return names_german(value) ? Language::German : Language::English;
    }
    return Language::English;
}

#ifdef __EMSCRIPTEN__

// The web page says what it says in its own script; the program's few
// messages there stay English.
void use_environment_language() {}

const char* tr(const char* english) {
    return english;
}

#else

namespace {

constexpr const char* DOMAIN = "kontur";

}  // namespace

void use_environment_language() {
    const auto lookup = [](const char* name) -> const char* { return std::getenv(name); };
    if (language_of_environment(lookup) != Language::German)
        return;  // the texts are English as written
    std::error_code unknown;
    const std::filesystem::path built =
        std::filesystem::read_symlink("/proc/self/exe", unknown).parent_path() / "locale";
    const bool in_build =
        std::filesystem::exists(built / "de" / "LC_MESSAGES" / "kontur.mo", unknown);
    bindtextdomain(DOMAIN, in_build ? built.c_str() : KONTUR_LOCALE_DIR);
    bind_textdomain_codeset(DOMAIN, "UTF-8");
    // gettext finds the catalogue through LANGUAGE and a message locale other
    // than "C"; C.UTF-8 is always there, so German needs no generated German
    // locale. Only the messages' category is set: numbers keep their points.
    setenv("LANGUAGE", "de", 1);
    setlocale(LC_MESSAGES, "C.UTF-8");
}

const char* tr(const char* english) {
    return dgettext(DOMAIN, english);
}

#endif

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    const auto* value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
            value != values.end()) {
            out += *value++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace kontur
