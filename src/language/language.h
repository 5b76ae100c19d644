// The language of every text outside the 640 x 480 screens (help, messages,
// window titles): English, or German for a German locale. The screens are
// German whatever the locale.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kontur {

enum class Language { English, German };

// The language the environment asks for, read as gettext reads it: the first
// entry of LANGUAGE that names English or German, else the first of LC_ALL,
// LC_MESSAGES and LANG that is set; German for "de…", English otherwise.
// lookup(name) gives a variable's value, nullptr when it is not set.
Language language_of_environment(const char* (*lookup)(const char* name));

// From here on tr() gives the texts in the environment's language, from the
// catalogue kontur.mo: the one in locale/ beside the running program when it
// is there (a build folder), else the installed one.
void use_environment_language();

// The translation of an English text (the text itself while English is used).
const char* tr(const char* english);

// pattern with each "%s" replaced by the next of values, so a translation may
// put them in its own order of words.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace kontur
