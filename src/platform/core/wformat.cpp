// The project's formatter, with the wide-printf rules the game's format strings
// were written for:
//   %s  %ls %ws  wide string (const wchar_t*)      %S %hs  narrow CP932 string (const char*)
//   %c  %lc %wc  wide character                     %C %hc  narrow CP932 character
//   %d %i %u %o %x %X   int-sized; "l" is 32 bits too, "ll", "I64" 64 bits, "z", "I" size_t
//   %f %F %e %E %g %G %a %A  double                 %p pointer     %%  a percent sign
// Flags "-+ #0", width and precision (also "*").  A null string prints "(null)".
// %n writes nothing.  An unknown conversion is copied as it stands.
// Width and precision are clamped to kMaxField (1024), whether written in the
// format or passed through "*": larger values count as 1024, so no format string
// can overflow the count or ask for unbounded padding or digits.  A negative "*"
// width means left-justified, a negative "*" precision means none (as in C).
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace {

enum class Size { Int, Short, Char, Long64, SizeT };

constexpr int kMaxField = 1024;

// A run of digits in the format, clamped to kMaxField (it stops growing there).
int read_count(const wchar_t*& p) {
  int value = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) value = std::min(value * 10 + (*p - L'0'), kMaxField);
  return value;
}

struct Field {
  std::string flags;
  int width = -1;
  int precision = -1;
  bool left = false;
};

void pad_and_append(std::wstring& out, std::wstring_view text, const Field& field) {
  std::size_t len = text.size();
  std::size_t width = field.width > 0 ? static_cast<std::size_t>(field.width) : 0;
  if (!field.left && len < width) out.append(width - len, L' ');
  out.append(text);
  if (field.left && len < width) out.append(width - len, L' ');
}

// Numbers go through the C formatter with the same flags; the result is ASCII.
void append_number(std::wstring& out, const Field& field, const char* length, int conversion, ...) {
  std::string fmt(1, '%');
  fmt += field.flags;
  if (field.width >= 0) fmt += std::to_string(field.width);
  if (field.precision >= 0) {
    fmt += '.';
    fmt += std::to_string(field.precision);
  }
  fmt += length;
  fmt += static_cast<char>(conversion);
  char small[128];
  va_list args, again;
  va_start(args, conversion);
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, fmt.c_str(), args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
  std::string text;
  if (static_cast<std::size_t>(n) < sizeof small) {
    text.assign(small, static_cast<std::size_t>(n));
  } else {
    text.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), fmt.c_str(), again);
    text.resize(static_cast<std::size_t>(n));
  }
  va_end(again);
  for (char c : text) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
}

}  // namespace

std::wstring wformat(const wchar_t* fmt, ...) {
  std::wstring out;
  if (!fmt) return out;
  va_list args;
  va_start(args, fmt);
  for (const wchar_t* p = fmt; *p; ++p) {
    if (*p != L'%') {
      out += *p;
      continue;
    }
    const wchar_t* start = p++;
    if (*p == L'%') {
      out += L'%';
      continue;
    }
    Field field;
    for (; *p && std::wstring_view(L"-+ #0").find(*p) != std::wstring_view::npos; ++p) {
      field.flags += static_cast<char>(*p);
      if (*p == L'-') field.left = true;
    }
    if (*p == L'*') {
      const std::int64_t width = va_arg(args, int);
      if (width < 0) {
        field.left = true;
        field.flags += '-';
      }
      field.width = static_cast<int>(std::min<std::int64_t>(width < 0 ? -width : width, kMaxField));
      ++p;
    } else if (*p >= L'0' && *p <= L'9') {
      field.width = read_count(p);
    }
    if (*p == L'.') {
      ++p;
      if (*p == L'*') {
        field.precision = std::min(va_arg(args, int), kMaxField);   // negative: none
        ++p;
      } else {
        field.precision = read_count(p);
      }
    }
    Size size = Size::Int;
    bool wide = false, narrow = false;
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
      size = Size::Long64;
      p += 3;
    } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
      p += 3;
    } else if (p[0] == L'l' && p[1] == L'l') {
      size = Size::Long64;
      p += 2;
    } else if (p[0] == L'h' && p[1] == L'h') {
      size = Size::Char;
      p += 2;
    } else if (*p == L'l' || *p == L'w') {
      wide = true;   // "l" keeps ints at 32 bits, as the original's runtime did
      ++p;
    } else if (*p == L'h') {
      size = Size::Short;
      narrow = true;
      ++p;
    } else if (*p == L'z' || *p == L'I' || *p == L'j' || *p == L't') {
      size = Size::SizeT;
      ++p;
    } else if (*p == L'L') {
      ++p;
    }
    wchar_t conv = *p;
    switch (conv) {
      case L'd':
      case L'i': {
        std::int64_t v = size == Size::Long64 ? va_arg(args, long long)
                         : size == Size::SizeT ? static_cast<std::int64_t>(va_arg(args, std::ptrdiff_t))
                                               : va_arg(args, int);
        if (size == Size::Short) v = static_cast<short>(v);
        if (size == Size::Char) v = static_cast<signed char>(v);
        append_number(out, field, "ll", 'd', static_cast<long long>(v));
        break;
      }
      case L'u':
      case L'o':
      case L'x':
      case L'X': {
        std::uint64_t v = size == Size::Long64 ? va_arg(args, unsigned long long)
                          : size == Size::SizeT ? va_arg(args, std::size_t)
                                                : va_arg(args, unsigned);
        if (size == Size::Short) v = static_cast<unsigned short>(v);
        if (size == Size::Char) v = static_cast<unsigned char>(v);
        append_number(out, field, "ll", static_cast<char>(conv), static_cast<unsigned long long>(v));
        break;
      }
      case L'f':
      case L'F':
      case L'e':
      case L'E':
      case L'g':
      case L'G':
      case L'a':
      case L'A':
        append_number(out, field, "", static_cast<char>(conv), va_arg(args, double));
        break;
      case L'p':
        append_number(out, field, "", 'p', va_arg(args, void*));
        break;
      case L'c':
      case L'C': {
        int v = va_arg(args, int);
        std::wstring ch;
        if ((conv == L'c' && !narrow) || wide) {
          ch.assign(1, static_cast<wchar_t>(v));
        } else {
          char byte = static_cast<char>(v);
          ch = MultiByteToWideChar(932, &byte, 1);
        }
        pad_and_append(out, ch, field);
        break;
      }
      case L's':
      case L'S': {
        std::wstring text;
        if ((conv == L's' && !narrow) || wide) {
          const wchar_t* s = va_arg(args, const wchar_t*);
          text = s ? s : L"(null)";
        } else {
          const char* s = va_arg(args, const char*);
          text = s ? MultiByteToWideChar(932, s, std::char_traits<char>::length(s)) : L"(null)";
        }
        if (field.precision >= 0 && text.size() > static_cast<std::size_t>(field.precision))
          text.resize(static_cast<std::size_t>(field.precision));
        pad_and_append(out, text, field);
        break;
      }
      case L'n':
        (void)va_arg(args, void*);   // never written
        break;
      default:
        // Not a conversion: copy what was read as it stands.
        out.append(start, conv ? p + 1 : p);
        if (!conv) --p;
        break;
    }
  }
  va_end(args);
  return out;
}
