// CSS colours as the content writes them (names, #hex, rgb(), var()) and how readable
// words of one colour are on another: the relative luminance and contrast ratio of the
// web's accessibility guidelines (WCAG 2).
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace lint {

// Channels 0 to 255, alpha 0 to 1.
struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

// The custom properties of a style sheet, by name ("--accent") to their text.
using Vars = std::map<std::string, std::string, std::less<>>;

// The named colours of CSS, "name hex" after one another.
inline const char* const CSS_COLOR_NAMES =
    "aliceblue f0f8ff antiquewhite faebd7 aqua 00ffff aquamarine 7fffd4 azure f0ffff beige f5f5dc "
    "bisque ffe4c4 black 000000 blanchedalmond ffebcd blue 0000ff blueviolet 8a2be2 brown a52a2a "
    "burlywood deb887 cadetblue 5f9ea0 chartreuse 7fff00 chocolate d2691e coral ff7f50 "
    "cornflowerblue 6495ed cornsilk fff8dc crimson dc143c cyan 00ffff darkblue 00008b darkcyan 008b8b "
    "darkgoldenrod b8860b darkgray a9a9a9 darkgreen 006400 darkgrey a9a9a9 darkkhaki bdb76b "
    "darkmagenta 8b008b darkolivegreen 556b2f darkorange ff8c00 darkorchid 9932cc darkred 8b0000 "
    "darksalmon e9967a darkseagreen 8fbc8f darkslateblue 483d8b darkslategray 2f4f4f darkslategrey 2f4f4f "
    "darkturquoise 00ced1 darkviolet 9400d3 deeppink ff1493 deepskyblue 00bfff dimgray 696969 "
    "dimgrey 696969 dodgerblue 1e90ff firebrick b22222 floralwhite fffaf0 forestgreen 228b22 "
    "fuchsia ff00ff gainsboro dcdcdc ghostwhite f8f8ff goldenrod daa520 gold ffd700 gray 808080 "
    "green 008000 greenyellow adff2f grey 808080 honeydew f0fff0 hotpink ff69b4 indianred cd5c5c "
    "indigo 4b0082 ivory fffff0 khaki f0e68c lavenderblush fff0f5 lavender e6e6fa lawngreen 7cfc00 "
    "lemonchiffon fffacd lightblue add8e6 lightcoral f08080 lightcyan e0ffff lightgoldenrodyellow fafad2 "
    "lightgray d3d3d3 lightgreen 90ee90 lightgrey d3d3d3 lightpink ffb6c1 lightsalmon ffa07a "
    "lightseagreen 20b2aa lightskyblue 87cefa lightslategray 778899 lightslategrey 778899 "
    "lightsteelblue b0c4de lightyellow ffffe0 lime 00ff00 limegreen 32cd32 linen faf0e6 magenta ff00ff "
    "maroon 800000 mediumaquamarine 66cdaa mediumblue 0000cd mediumorchid ba55d3 mediumpurple 9370db "
    "mediumseagreen 3cb371 mediumslateblue 7b68ee mediumspringgreen 00fa9a mediumturquoise 48d1cc "
    "mediumvioletred c71585 midnightblue 191970 mintcream f5fffa mistyrose ffe4e1 moccasin ffe4b5 "
    "navajowhite ffdead navy 000080 oldlace fdf5e6 olive 808000 olivedrab 6b8e23 orange ffa500 "
    "orangered ff4500 orchid da70d6 palegoldenrod eee8aa palegreen 98fb98 paleturquoise afeeee "
    "palevioletred db7093 papayawhip ffefd5 peachpuff ffdab9 peru cd853f pink ffc0cb plum dda0dd "
    "powderblue b0e0e6 purple 800080 rebeccapurple 663399 red ff0000 rosybrown bc8f8f royalblue 4169e1 "
    "saddlebrown 8b4513 salmon fa8072 sandybrown f4a460 seagreen 2e8b57 seashell fff5ee sienna a0522d "
    "silver c0c0c0 skyblue 87ceeb slateblue 6a5acd slategray 708090 slategrey 708090 snow fffafa "
    "springgreen 00ff7f steelblue 4682b4 tan d2b48c teal 008080 thistle d8bfd8 tomato ff6347 "
    "turquoise 40e0d0 violet ee82ee wheat f5deb3 white ffffff whitesmoke f5f5f5 yellow ffff00 "
    "yellowgreen 9acd32";

inline const std::map<std::string, std::string, std::less<>>& named_colors() {
  static const auto table = [] {
    std::map<std::string, std::string, std::less<>> out;
    std::istringstream in(CSS_COLOR_NAMES);
    for (std::string name, hex; in >> name >> hex;) out[name] = hex;
    return out;
  }();
  return table;
}

inline std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

inline std::optional<Color> from_hex(std::string_view hex) {
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  const auto digit = [&](size_t at) { return std::stoi(std::string(hex.substr(at, 1)), nullptr, 16); };
  const auto pair = [&](size_t at) { return std::stoi(std::string(hex.substr(at, 2)), nullptr, 16); };
  if (hex.size() == 3 || hex.size() == 4) {
    Color c{digit(0) * 17.0, digit(1) * 17.0, digit(2) * 17.0, 1};
    if (hex.size() == 4) c.a = digit(3) * 17.0 / 255;
    return c;
  }
  if (hex.size() == 6 || hex.size() == 8) {
    Color c{double(pair(0)), double(pair(2)), double(pair(4)), 1};
    if (hex.size() == 8) c.a = pair(6) / 255.0;
    return c;
  }
  return std::nullopt;
}

// rgb(1, 2, 3), rgba(1, 2, 3, 0.5), rgb(1 2 3 / 50%): the numbers inside the brackets.
inline std::optional<Color> from_rgb(std::string_view inside) {
  std::string text(inside);
  for (char& c : text)
    if (c == ',' || c == '/') c = ' ';
  std::istringstream in(text);
  std::vector<double> values;
  for (std::string word; in >> word;) {
    const bool percent = word.ends_with('%');
    try {
      double v = std::stod(percent ? word.substr(0, word.size() - 1) : word);
      if (percent) v = values.size() < 3 ? v * 2.55 : v / 100;
      values.push_back(v);
    } catch (...) {
      return std::nullopt;
    }
  }
  if (values.size() != 3 && values.size() != 4) return std::nullopt;
  return Color{values[0], values[1], values[2], values.size() == 4 ? values[3] : 1};
}

// Every colour a CSS value holds, in order: the one of `color`, the stops of a gradient,
// the colour of a `background` shorthand. var() is looked up in `vars`; other words are skipped.
inline std::vector<Color> colors_in(std::string_view value, const Vars& vars = {}, int depth = 0) {
  std::vector<Color> out;
  const std::string text = lower_ascii(value);
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '#') {
      size_t end = at + 1;
      while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
      if (auto color = from_hex(std::string_view(text).substr(at + 1, end - at - 1))) out.push_back(*color);
      at = end;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != '-') {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
    const std::string word = text.substr(at, end - at);
    if (end < text.size() && text[end] == '(' && (word == "rgb" || word == "rgba" || word == "var")) {
      const size_t close = text.find(')', end);
      const std::string inside = text.substr(end + 1, close == std::string::npos ? std::string::npos : close - end - 1);
      if (word == "var") {
        const std::string name = inside.substr(0, inside.find(','));
        const auto found = vars.find(std::string_view(name).substr(0, name.find_last_not_of(' ') + 1));
        if (found != vars.end() && depth < 8) {
          const auto inner = colors_in(found->second, vars, depth + 1);
          out.insert(out.end(), inner.begin(), inner.end());
        }
      } else if (auto color = from_rgb(inside)) {
        out.push_back(*color);
      }
      at = close == std::string::npos ? text.size() : close + 1;
      continue;
    }
    if (end < text.size() && text[end] == '(') {
      // url(...) holds a file name, not colours; other functions (gradients) hold colours.
      if (word == "url") {
        const size_t close = text.find(')', end);
        at = close == std::string::npos ? text.size() : close + 1;
      } else {
        at = end + 1;
      }
      continue;
    }
    if (word == "transparent") out.push_back(Color{0, 0, 0, 0});
    else if (const auto found = named_colors().find(word); found != named_colors().end())
      out.push_back(*from_hex(found->second));
    at = end;
  }
  return out;
}

// The colour `top` makes when it lies over `below`, which is taken as solid.
inline Color over(Color top, Color below) {
  const auto mix = [&](double t, double b) { return t * top.a + b * (1 - top.a); };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1};
}

inline double luminance(Color c) {
  const auto channel = [](double v) {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// How far apart two colours are for reading, from 1 (the same) to 21 (black and white).
// The words' colour is laid over the background first, so see-through words count as they look.
inline double contrast(Color words, Color back) {
  const double a = luminance(over(words, back));
  const double b = luminance(back);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

inline std::string hex_of(Color c) {
  char buffer[8];
  const auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buffer;
}

// A contrast as people write it: "4.52:1".
inline std::string ratio_text(double ratio) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%.2f:1", ratio);
  return buffer;
}

// The least contrast words need: 4.5, or 3 for large words (24 px and up, or bold and 14 pt, about 18.7 px, and up).
inline double least_contrast(bool large) { return large ? 3.0 : 4.5; }
inline bool large_text(double px, bool bold) { return px >= 24 || (bold && px >= 18.66); }

}  // namespace lint
