// JSON written straight into a string, member by member, either indented by
// two blanks per level or on one line: the reports' JSON, one calculation or
// millions of them, without building a tree first.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kontur {

enum class JsonLayout { Indented, OneLine };

// Calls must nest properly: key() before each member's value inside an
// object, none inside an array. Numbers are written in the shortest form
// that reads back to the same double (a whole number with ".0"), a number
// that is not finite as null; text is escaped as JSON needs and otherwise
// kept as UTF-8.
class JsonWriter {
  public:
    JsonWriter(std::string& out, JsonLayout layout) : out_(out), layout_(layout) {}

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }
    void key(std::string_view name);

    void value(double number);
    void value(int number);
    void value(bool flag);
    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }

  private:
    void open(char bracket);
    void close(char bracket);
    // What stands before a member or an element: the comma, the line break
    // and the indentation.
    void separate();
    void new_line(int level);

    static constexpr int MAX_DEPTH = 16;
    std::string& out_;
    JsonLayout layout_;
    int depth_ = 0;
    std::array<bool, MAX_DEPTH> has_members_{};
    bool after_key_ = false;
};

}  // namespace kontur
