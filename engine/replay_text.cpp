/*
 * Turns floats and texts into the words of a line and reads them back. quote_replay_text() writes
 * the quoted form that words() splits and unescapes, so an escape added to one must be added to
 * the other. number() and read_float() pair up in the same way. The readers report bad input
 * through a false result and throw nothing of their own.
 */
#include "engine/replay_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/replay.h"

namespace sh {
namespace replay_text {

// Nine significant digits tell any two floats apart: 0.1f is written as 0.100000001.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

// from_chars ignores the locale and may stop early, so the end check rejects "1.5x". It also
// accepts "inf" and "nan", which isfinite turns away; `out` has been overwritten by then.
bool read_float(const std::string& text, float& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

bool read_int(const std::string& text, long long& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

namespace {
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool words(const std::string& line, std::vector<std::string>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          w += c;
          continue;
        }
        // A backslash at the very end leaves `closed` false, so it is reported as an unclosed
        // quote.
        if (i >= line.size()) break;
        const char e = line[i++];
        if (e == 'n')
          w += '\n';
        else if (e == 'r')
          w += '\r';
        else if (e == 't')
          w += '\t';
        else if (e == '"' || e == '\\')
          w += e;
        else if (e == 'x' && i + 1 < line.size() && hex(line[i]) >= 0 && hex(line[i + 1]) >= 0) {
          // "\x41" gives 4 * 16 + 1 = 65, the letter A.
          w += static_cast<char>(hex(line[i]) * 16 + hex(line[i + 1]));
          i += 2;
        } else {
          error = std::string("unknown escape \\") + e + " in a quoted text";
          return false;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ') w += line[i++];
    }
    out.push_back(std::move(w));
  }
  return true;
}

std::string first_word(const std::string& line) { return line.substr(0, line.find(' ')); }

}  // namespace replay_text

std::string quote_replay_text(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not count as control bytes where char is
    // signed.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      static const char* digits = "0123456789abcdef";
      out += "\\x";
      out += digits[u >> 4];
      out += digits[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace sh
