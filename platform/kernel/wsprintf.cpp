// wsprintf and wvsprintf with the conversions of Windows 3.1 (no floating point, 1024-byte cap).
#include <cstdint>
#include <cstring>

#include "win16/kernel.h"

namespace session {
namespace {

// Expands a format string into the caller's buffer. wvsprintf copies plain characters and hands
// what follows each '%' to parse_conversion, whose result decides which argument type is fetched.
// Integers pass through emit_number to become digits, and emit then justifies numbers, characters
// and strings alike. Every character goes through Output, the one place that enforces the cap, so
// the other steps need not watch the space left. Arguments are fetched strictly in format order,
// so a format that does not fit its arguments misreads the later ones too.
constexpr std::size_t kOutputCap = 1024;  // bytes, the NUL included

// The output buffer; writes past the cap are dropped.
class Output {
  public:
    explicit Output(LPSTR buffer) : buffer_(buffer) {}
    void put(char c) {
        // Stops at 1023 characters, which leaves the last byte of the cap for the NUL that
        // finish() writes.
        if (length_ + 1 < kOutputCap) buffer_[length_++] = c;
    }
    void put(const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) put(s[i]);
    }
    void pad(char c, int n) {
        for (int i = 0; i < n; ++i) put(c);
    }
    // The result leaves out the NUL and counts only characters stored, not those dropped at the
    // cap.
    int finish() {
        buffer_[length_] = 0;
        return int(length_);
    }

  private:
    LPSTR buffer_;
    std::size_t length_ = 0;
};

struct Conversion {
    bool left = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    // -1 means no precision was given; a bare "." gives 0.
    int precision = -1;
    bool is_long = false;
    char type = 0;
};

int read_number(const char*& p) {
    int n = 0;
    while (*p >= '0' && *p <= '9') {
        // Growth stops once n reaches 1024, so a long run of digits cannot overflow the int:
        // "99999" yields 9999. The remaining digits are still consumed.
        if (n < int(kOutputCap)) n = n * 10 + (*p - '0');
        ++p;
    }
    return n;
}

// Parses what follows a '%'; p is left after the type character (or at the NUL).
Conversion parse_conversion(const char*& p) {
    Conversion s;
    // Flags may come in any order and repeat. A '0' is a flag only ahead of the width: "%08d" sets
    // it, but in "%10d" the 1 ends this loop and the 0 belongs to the width.
    for (;; ++p) {
        if (*p == '-') {
            s.left = true;
        } else if (*p == '#') {
            s.alternate = true;
        } else if (*p == '0') {
            s.zero = true;
        } else {
            break;
        }
    }
    s.width = read_number(p);
    if (*p == '.') {
        ++p;
        s.precision = read_number(p);
    }
    if (*p == 'l' || *p == 'L') {
        s.is_long = true;
        ++p;
    }
    s.type = *p;
    // The NUL is not stepped over, so the caller's loop still sees the end of a format that stops
    // inside a conversion.
    if (*p) ++p;
    return s;
}

// Writes `body` (the characters of a conversion without padding) justified in the width.
void emit(Output& out, const Conversion& s, const char* prefix, const char* body,
          std::size_t length) {
    std::size_t prefix_length = std::strlen(prefix);
    // The width is a minimum: a longer body gives a negative fill and is written whole.
    int fill = s.width - int(prefix_length + length);
    if (fill < 0) fill = 0;
    // '-' is tested first and so overrides '0'.
    if (s.left) {
        out.put(prefix, prefix_length);
        out.put(body, length);
        out.pad(' ', fill);
    } else if (s.zero) {
        // The sign or 0x must precede the zeros: -42 in "%06d" becomes "-00042".
        out.put(prefix, prefix_length);
        out.pad('0', fill);
        out.put(body, length);
    } else {
        out.pad(' ', fill);
        out.put(prefix, prefix_length);
        out.put(body, length);
    }
}

// Digits are produced lowest first into `reversed`, then copied backwards behind the precision
// zeros: 42 with "%.5d" has n = 2, gets three zeros and reads "00042".
void emit_number(Output& out, Conversion s, std::uint32_t magnitude, bool negative, unsigned base) {
    const char* digits = s.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    char text[kOutputCap + 40];  // precision zeros, then up to 32 digits
    std::size_t n = 0;
    char reversed[40];
    // Testing at the end gives the value 0 its one digit.
    do {
        reversed[n++] = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    std::size_t length = 0;
    for (int z = s.precision - int(n); z > 0 && length < sizeof text - n; --z) text[length++] = '0';
    while (n > 0) text[length++] = reversed[--n];
    const char* prefix = "";
    if (negative) {
        prefix = "-";
    } else if (s.alternate && base == 16) {
        prefix = s.type == 'X' ? "0X" : "0x";
    }
    // A precision cancels zero padding: 5 in "%08.3d" becomes five spaces and "005".
    if (s.precision >= 0) s.zero = false;
    emit(out, s, prefix, text, length);
}

}  // namespace
}  // namespace session

int wvsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, va_list lpvArgList) {
    if (lpszOutput == nullptr) return 0;
    session::Output out(lpszOutput);
    if (lpszFormat == nullptr) return out.finish();
    va_list args;
    // Reading from a copy leaves the caller's list where it was.
    va_copy(args, lpvArgList);
    for (const char* p = lpszFormat; *p;) {
        if (*p != '%') {
            out.put(*p++);
            continue;
        }
        ++p;
        session::Conversion s = session::parse_conversion(p);
        switch (s.type) {
            case 'd':
            case 'i': {
                // Without 'l' only the low 16 bits count, as int is 16 bits wide in Windows 3.x:
                // 40000 prints as -25536.
                std::int32_t v = s.is_long ? va_arg(args, std::int32_t) : short(va_arg(args, int));
                // Negating as unsigned also works for -2147483648, whose magnitude does not fit in
                // an int32_t.
                std::uint32_t magnitude = v < 0 ? 0u - std::uint32_t(v) : std::uint32_t(v);
                session::emit_number(out, s, magnitude, v < 0, 10);
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                // The unsigned types are cut to 16 bits in the same way, so -1 prints as 65535
                // with "%u".
                std::uint32_t v =
                    s.is_long ? va_arg(args, std::uint32_t) : WORD(va_arg(args, unsigned));
                session::emit_number(out, s, v, false, s.type == 'u' ? 10 : 16);
                break;
            }
            case 'c': {
                char c = char(va_arg(args, int));
                // A zero character writes nothing at all, not even the padding of its width.
                if (c != 0) session::emit(out, s, "", &c, 1);
                break;
            }
            case 's': {
                const char* text = va_arg(args, const char*);
                if (text == nullptr) text = "";
                // The precision caps the length: "%.3s" takes "abc" from "abcdef".
                std::size_t n = 0;
                while (text[n] && (s.precision < 0 || n < std::size_t(s.precision))) ++n;
                session::emit(out, s, "", text, n);
                break;
            }
            case 0:
                break;
            default:  // "%%" and unknown types print the character itself
                out.put(s.type);
                break;
        }
    }
    va_end(args);
    return out.finish();
}

int wsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    int n = wvsprintf(lpszOutput, lpszFormat, args);
    va_end(args);
    return n;
}
