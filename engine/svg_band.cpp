#include "engine/svg_band.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sh {
namespace {

// The root <svg> element: where its start tag is, and the attributes that size it.
struct Root {
  size_t begin = 0, end = 0;  // "<svg" .. the tag's '>'
  float w = 0, h = 0;         // its size in pixels
  float vx = 0, vy = 0, vw = 0, vh = 0;
  std::string rest;  // its other attributes, as written
};

bool plain_px(const std::string& v, float& out) {
  std::string s = v;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, "px") == 0) s.resize(s.size() - 2);
  char* stop = nullptr;
  const double d = std::strtod(s.c_str(), &stop);
  if (s.empty() || !stop || *stop != '\0' || !std::isfinite(d) || d < kMinSvgPx || d > kMaxSvgPx) return false;
  out = static_cast<float>(d);
  return true;
}

bool find_root(const std::string& svg, Root& r) {
  size_t at = svg.find("<svg");
  while (at != std::string::npos && at + 4 < svg.size() && svg[at + 4] != '>' &&
         !std::isspace(static_cast<unsigned char>(svg[at + 4])))
    at = svg.find("<svg", at + 4);  // <svgfoo>
  if (at == std::string::npos || at + 4 >= svg.size()) return false;
  r.begin = at;
  bool has_w = false, has_h = false, has_box = false;
  size_t i = r.begin + 4;
  for (;;) {
    while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
    if (i >= svg.size()) return false;
    if (svg[i] == '>' || svg[i] == '/') break;
    const size_t name_at = i;
    while (i < svg.size() && svg[i] != '=' && !std::isspace(static_cast<unsigned char>(svg[i])) && svg[i] != '>') ++i;
    const std::string name = svg.substr(name_at, i - name_at);
    while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
    if (i >= svg.size() || svg[i] != '=') return false;
    ++i;
    while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
    if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return false;
    const char quote = svg[i++];
    const size_t value_at = i;
    i = svg.find(quote, i);
    if (i == std::string::npos) return false;
    const std::string value = svg.substr(value_at, i - value_at);
    ++i;
    if (name == "width") {
      has_w = plain_px(value, r.w);
    } else if (name == "height") {
      has_h = plain_px(value, r.h);
    } else if (name == "viewBox") {
      std::string v = value;
      for (char& c : v)
        if (c == ',') c = ' ';
      has_box = std::sscanf(v.c_str(), "%f %f %f %f", &r.vx, &r.vy, &r.vw, &r.vh) == 4 && std::isfinite(r.vx) &&
                std::isfinite(r.vy) && std::isfinite(r.vw) && std::isfinite(r.vh) && r.vw > 0 && r.vh > 0;
      if (!has_box) return false;
    } else if (name == "preserveAspectRatio") {
      // Its own sizing is put right in every band.
    } else {
      r.rest += " " + svg.substr(name_at, i - name_at);
    }
  }
  r.end = svg.find('>', i);
  if (!has_w || !has_h || r.end == std::string::npos) return false;
  if (!has_box) {
    r.vx = r.vy = 0;
    r.vw = r.w;
    r.vh = r.h;
  }
  // A view box of another aspect is fitted inside the size with margins: not cut.
  return std::fabs(r.vw / r.vh - r.w / r.h) <= 1e-4f * (r.w / r.h);
}

}  // namespace

int svg_band_height(const std::string& svg, int width) {
  Root r;
  if (width <= 0 || width > kMaxSvgPx || !find_root(svg, r)) return 0;
  const double h = std::ceil(static_cast<double>(r.h * (static_cast<float>(width) / r.w)));
  return h >= 1 && h <= kMaxSvgPx ? static_cast<int>(h) : 0;
}

bool svg_band(const std::string& svg, int width, int height, int y0, int y1, std::string& out) {
  Root r;
  if (width <= 0 || width > kMaxSvgPx || height <= 0 || height > kMaxSvgPx || y0 < 0 || y1 <= y0 || y1 > height ||
      !find_root(svg, r))
    return false;
  const double per_px = static_cast<double>(r.vw) / width;  // view box units a pixel
  char box[160];
  std::snprintf(box, sizeof box,
                " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"", width,
                y1 - y0, static_cast<double>(r.vx), r.vy + y0 * per_px, static_cast<double>(r.vw), (y1 - y0) * per_px);
  out.clear();
  out.reserve(svg.size() + 160);
  out.append(svg, 0, r.begin);
  out += "<svg";
  out += r.rest;
  out += box;
  out.append(svg, r.end - (svg[r.end - 1] == '/' ? 1 : 0), std::string::npos);
  return true;
}

int svg_band_count(int width, int height) {
  // Each band parses the whole file again (the logo: 7 ms of its 40): only a picture
  // whose rasterising takes far longer than that is cut in four.
  const int64_t pixels = int64_t{width} * height;
  const int bands = pixels < 256 * 256 ? 1 : pixels < 1024 * 1024 ? 2 : 4;
  return std::min(bands, std::max(1, height / 32));
}

}  // namespace sh
