// The group codes and values of an ASCII DXF file. Each value is written in
// the form its group code takes (text, real, whole number or handle), from one
// table of the code ranges; a value of the wrong kind for its code is a fault
// of the caller and throws.
#pragma once

#include <string>
#include <string_view>

#include "contour/contour.h"

namespace kontur {

// A UTF-8 text for a DXF of the AutoCAD 2000 format, whose readers take text
// in a code page of their own: every character beyond ASCII as \U+XXXX, which
// CAD programs decode, so the file stays ASCII for every reader.
std::string dxf_unicode_text(std::string_view utf8);

// The handle of a record, unique in its file; written in hexadecimal.
struct DxfHandle {
    unsigned value = 0;
};

class DxfWriter {
  public:
    // A text value (names, markers, the text of a label).
    void put(int code, std::string_view text);
    // A number: a real (shortest text that reads back to the same double,
    // always with a decimal point, never in exponent form) or a whole number,
    // as the code says.
    void put(int code, double number);
    // A handle, under a code that takes one.
    void put(int code, DxfHandle handle);
    // x, y and z = 0 under code, code + 10 and code + 20.
    void point(int code, ExactPoint p);

    // A new handle, unique in the file.
    DxfHandle new_handle() { return {next_handle_++}; }
    // The handle the next new_handle would give, for $HANDSEED.
    DxfHandle next_handle() const { return {next_handle_}; }

    const std::string& text() const { return text_; }
    std::string& text() { return text_; }

  private:
    void put_code(int code);
    std::string text_;
    unsigned next_handle_ = 1;
};

}  // namespace kontur
