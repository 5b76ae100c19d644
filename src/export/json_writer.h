// JSON written straight into a string, member by member, either indented by
// two blanks per level or on one line: the reports' JSON, one calculation or
// millions of them, without building a tree first.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kontur {

enum class JsonLayout { Indented, OneLine };

// A member's name written in the program: quoted, with its colon, made when
// the program is built, so that writing it is one copy. A name that would
// need escaping does not compile.
struct JsonKey {
    static constexpr std::size_t CAPACITY = 32;

    template <std::size_t N>
    consteval JsonKey(const char (&name)[N])  // NOLINT: made from literals
        : JsonKey(std::string_view(name, N - 1)) {
        static_assert(N + 3 <= CAPACITY, "member name too long");
    }
    // A name from a table of the program.
    consteval explicit JsonKey(std::string_view name) {
        if (name.size() + 4 > CAPACITY)
            name_too_long();
        text[0] = '"';
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (needs_escape(name[i]))
                name_needs_escape();
            text[i + 1] = name[i];
        }
        text[name.size() + 1] = '"';
        text[name.size() + 2] = ':';
        text[name.size() + 3] = ' ';
        size = name.size() + 3;
    }
    // The name as entered.
    std::string_view name() const { return {text.data() + 1, size - 3}; }
    // "name": and "name": with its blank.
    std::string_view one_line() const { return {text.data(), size}; }
    std::string_view indented() const { return {text.data(), size + 1}; }

    static constexpr bool needs_escape(char c) {
        return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    }
    // Not constexpr: called in the constructor, they do not compile.
    static void name_needs_escape();
    static void name_too_long();

    // Public, so that a key can be a template argument: key<"name">().
    std::array<char, CAPACITY> text{};
    std::size_t size = 0;
};

// Calls must nest properly: key() before each member's value inside an
// object, none inside an array. A double is written in the shortest form
// that reads back to it, a float in the digits of its shortest text (a whole
// float that text writes out in full keeps all of them); a whole number with
// ".0", the exponent form from 1e+15 up and below 1e-04, a number that is
// not finite as null; text is escaped as JSON needs and otherwise kept as
// UTF-8. The writer writes into out's characters in place, growing it ahead
// of need; finish() (or the end of the writer) cuts it to what was written,
// after which out may be appended to before writing on.
class JsonWriter {
  public:
    JsonWriter(std::string& out, JsonLayout layout)
        : out_(out), layout_(layout), used_(out.size()) {}
    ~JsonWriter() {
        if (!finished_)
            finish();
    }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }
    // A member's name: key<"name">() for a literal, key(NAME) for a named
    // constant. A key made in the call's argument is refused, since the
    // WebAssembly compiler writes such a temporary as broken code.
    template <JsonKey NAME>
    void key() {
        key(NAME);
    }
    void key(const JsonKey& name);
    void key(JsonKey&&) = delete;
    // A name known only when the program runs, escaped.
    void key_text(std::string_view name);

    void value(double number);
    void value(float number);
    void value(int number);
    void value(bool flag);
    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }

    // out holds exactly the JSON written so far.
    void finish() {
        out_.resize(used_);
        finished_ = true;
    }

  private:
    static constexpr int MAX_DEPTH = 16;
    // Room for a separator: a comma, a line break and the deepest indentation.
    static constexpr std::size_t SEPARATOR_ROOM = 2 + 2 * MAX_DEPTH;

    void open(char bracket);
    void close(char bracket);
    // Where the next size characters may be written.
    char* room(std::size_t size);
    void grow(std::size_t size);
    // What was written ends at end.
    void written(const char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }
    // What stands before a member or an element: the comma, the line break
    // and the indentation.
    char* separate(char* at);
    char* new_line(char* at, int level) const;
    template <typename T>
    void number(T value);
    char* quoted(char* at, std::string_view text) const;

    std::string& out_;
    JsonLayout layout_;
    std::size_t used_;
    int depth_ = 0;
    std::array<bool, MAX_DEPTH> has_members_{};
    bool after_key_ = false;
    bool finished_ = false;
};

}  // namespace kontur
