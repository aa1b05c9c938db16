// Which colour of words lies on which background in a small example, read from its style
// rules alone, so that each pair can be held to a contrast a reader needs.
//
// The reading, simple on purpose for the content's small examples:
// - The page: rules for body or html give the page's words and background (black on white if none),
//   a pair of their own when they set either.
// - Later rules for the same selector win, as in the cascade. Each state (a:hover beside a) is a pair
//   of its own, taking the colour or background it lacks from the plain selector.
// - Words with no background of their own lie on the background of the selector around them
//   (".card h2" on ".card"), else on the page; a background with no words of its own holds the page's words.
// - Words cut out of their background (background-clip: text) are that background's colours, on what is around.
// - A style attribute takes what its own element lacks from the style attributes around it, then the page.
// - A picture behind words counts as the colour given for it in `pictures`.
#pragma once

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "css_colors.h"
#include "style_rules.h"

namespace lint {

struct TextPair {
  std::string what;   // the selector, or "<p style>" for a style attribute
  std::string words;  // the words' colour as written (a gradient's stop as #hex)
  std::string back;
  double ratio = 0;
  bool large = false;
};

// A colour as the example wrote it.
struct Written {
  Color color;
  std::string text;
};

using Pictures = std::map<std::string, Color, std::less<>>;

inline std::vector<Written> written_colors(const std::string& value, const Vars& vars) {
  std::vector<Written> out;
  const auto colors = colors_in(value, vars);
  const std::string plain = trim(value);
  for (const auto& c : colors) out.push_back({c, colors.size() == 1 ? plain : hex_of(c)});
  return out;
}

inline std::vector<Written> words_of(const StyleRule& rule, const Vars& vars) {
  std::vector<Written> out;
  for (auto& w : written_colors(rule.value("color"), vars))
    if (w.color.a > 0) out.push_back(w);
  return out;
}

inline std::vector<Written> backs_of(const StyleRule& rule, const Vars& vars, const Pictures& pictures) {
  std::vector<Written> out;
  for (const char* property : {"background", "background-color", "background-image"}) {
    const std::string value = rule.value(property);
    for (auto& w : written_colors(value, vars))
      if (w.color.a > 0) out.push_back(w);
    static const std::regex url(R"re(url\(\s*["']?([^"')]+))re");
    for (auto it = std::sregex_iterator(value.begin(), value.end(), url); it != std::sregex_iterator(); ++it) {
      const auto found = pictures.find((*it)[1].str());
      out.push_back(found == pictures.end() ? Written{Color{255, 0, 255, 1}, (*it)[1].str() + " (no colour known)"}
                                            : Written{found->second, (*it)[1].str()});
    }
  }
  return out;
}

inline bool clips_to_text(const StyleRule& rule) {
  return rule.value("background-clip") == "text" || rule.value("-webkit-background-clip") == "text";
}

// The selector without its states and pseudo parts: "a:hover" is "a", "li:nth-child(2)" is "li".
inline std::string base_selector(const std::string& selector) {
  static const std::regex states(R"(::?[a-zA-Z-]+(\([^)]*\))?)");
  return trim(std::regex_replace(selector, states, ""));
}

// The selector around the last part: ".card h2" is ".card", "ul > li" is "ul"; empty at the top.
inline std::string around_selector(const std::string& selector) {
  const size_t cut = selector.find_last_of(" >");
  if (cut == std::string::npos) return "";
  std::string rest = trim(selector.substr(0, cut));
  while (!rest.empty() && rest.back() == '>') rest = trim(rest.substr(0, rest.size() - 1));
  return rest;
}

// The element a selector's last part names, or empty: "h1", ".card h2" is "h2", ".star" is "".
inline std::string element_of(const std::string& selector) {
  const size_t from = selector.find_last_of(" >");
  const std::string last = from == std::string::npos ? selector : selector.substr(from + 1);
  size_t end = 0;
  while (end < last.size() && std::isalnum(static_cast<unsigned char>(last[end]))) ++end;
  return lower_ascii(last.substr(0, end));
}

// How big an element's words are by default, in px, and whether they are bold.
inline std::pair<double, bool> default_size(const std::string& element) {
  static const std::map<std::string, std::pair<double, bool>> sizes = {
      {"h1", {32, true}},     {"h2", {24, true}}, {"h3", {18.72, true}}, {"h4", {16, true}},
      {"h5", {13.28, true}},  {"h6", {10.72, true}}, {"b", {16, true}},  {"strong", {16, true}},
      {"th", {16, true}},     {"button", {13.33, false}}, {"small", {13.33, false}},
  };
  const auto found = sizes.find(element);
  return found == sizes.end() ? std::pair<double, bool>{16, false} : found->second;
}

// A font-size in px, for a parent of 16 px; 0 when not given or not understood.
inline double font_px(const std::string& value) {
  static const std::map<std::string, double> words = {
      {"small", 13}, {"medium", 16}, {"large", 18}, {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48}};
  if (const auto found = words.find(value); found != words.end()) return found->second;
  try {
    size_t used = 0;
    const double n = std::stod(value, &used);
    const std::string unit = value.substr(used);
    if (unit == "px") return n;
    if (unit == "em" || unit == "rem") return n * 16;
    if (unit == "%") return n * 16 / 100;
    if (unit == "pt") return n * 4 / 3;
  } catch (...) {
  }
  return 0;
}

inline bool bold_weight(const std::string& value) {
  if (value == "bold" || value == "bolder") return true;
  try {
    return std::stod(value) >= 700;
  } catch (...) {
    return false;
  }
}

class PairReader {
 public:
  PairReader(std::vector<StyleRule> rules, const Vars& vars, const Pictures& pictures)
      : rules_(std::move(rules)), vars_(vars), pictures_(pictures) {
    for (size_t i = 0; i < rules_.size(); ++i)
      if (!rules_[i].selector.empty()) groups_[base_selector(rules_[i].selector)].push_back(i);
    page_words_ = {Written{Color{0, 0, 0, 1}, "black"}};
    page_backs_ = {Written{Color{255, 255, 255, 1}, "white"}};
    for (const auto& r : rules_) {
      const bool page = r.selector.empty() ? r.element == "body" : (base_selector(r.selector) == "body" ||
                                                                    base_selector(r.selector) == "html");
      if (!page) continue;
      if (auto w = words_of(r, vars_); !w.empty()) page_words_ = w;
      if (auto b = backs_of(r, vars_, pictures_); !b.empty()) page_backs_ = solid(b, page_backs_);
      page_styled_ |= !words_of(r, vars_).empty() || !backs_of(r, vars_, pictures_).empty();
    }
  }

  std::vector<TextPair> pairs() const {
    std::vector<TextPair> out;
    if (page_styled_) add(out, "body", page_words_, page_backs_, 16, false);
    for (const auto& [base, members] : groups_) {
      if (base.empty() || base == "body" || base == "html" || base == "*") continue;
      // Each state of the selector as the cascade leaves it; a state takes what it lacks from the plain one.
      std::vector<std::string> states;
      for (size_t i : members)
        if (std::find(states.begin(), states.end(), rules_[i].selector) == states.end()) states.push_back(rules_[i].selector);
      const StyleRule plain = merged(base);
      const auto behind = backs_around(base);
      for (const auto& state : states) {
        const StyleRule s = merged(state);
        auto words = words_of(s, vars_);
        auto backs = backs_of(s, vars_, pictures_);
        if (words.empty() && backs.empty()) continue;
        if (words.empty()) words = words_of(plain, vars_);
        if (backs.empty()) backs = backs_of(plain, vars_, pictures_);
        const auto value = [&](const char* property) {
          const std::string own = s.value(property);
          return own.empty() ? plain.value(property) : own;
        };
        double px = font_px(value("font-size"));
        if (px == 0) px = default_size(element_of(base)).first;
        const bool bold = value("font-weight").empty() ? default_size(element_of(base)).second : bold_weight(value("font-weight"));
        if (value("background-clip") == "text" || value("-webkit-background-clip") == "text") add(out, state, backs, behind, px, bold);
        else add(out, state, words.empty() ? page_words_ : words, backs.empty() ? behind : solid(backs, behind), px, bold);
      }
    }
    for (const auto& r : rules_) {
      if (!r.selector.empty()) continue;
      auto words = words_of(r, vars_);
      auto backs = backs_of(r, vars_, pictures_);
      if (words.empty() && backs.empty()) continue;
      double px = font_px(r.value("font-size"));
      bool bold = default_size(r.element).second;
      for (const auto& name : r.around) bold |= default_size(name).second;
      if (!r.value("font-weight").empty()) bold = bold_weight(r.value("font-weight"));
      for (size_t i : r.styled_around) {
        if (words.empty()) words = words_of(rules_[i], vars_);
        if (px == 0) px = font_px(rules_[i].value("font-size"));
      }
      if (px == 0) px = default_size(r.element).first;
      for (const auto& name : r.around) px = std::max(px, default_size(name).first);
      std::vector<Written> behind = page_backs_;
      for (size_t i : r.styled_around)
        if (auto b = backs_of(rules_[i], vars_, pictures_); !b.empty()) {
          behind = solid(b, page_backs_);
          break;
        }
      const std::string what = "<" + r.element + " style>";
      if (clips_to_text(r)) add(out, what, backs, behind, px, bold);
      else add(out, what, words.empty() ? page_words_ : words, backs.empty() ? behind : solid(backs, behind), px, bold);
    }
    return out;
  }

 private:
  // Backgrounds laid on what lies under them, so see-through ones count as they look.
  static std::vector<Written> solid(std::vector<Written> backs, const std::vector<Written>& under) {
    for (auto& b : backs)
      if (b.color.a < 1) b.color = over(b.color, under.empty() ? Color{255, 255, 255, 1} : under.front().color);
    return backs;
  }

  std::vector<Written> backs_around(const std::string& base) const {
    for (std::string around = around_selector(base); !around.empty(); around = around_selector(around)) {
      if (auto backs = backs_of(merged(around), vars_, pictures_); !backs.empty()) return solid(backs, page_backs_);
    }
    return page_backs_;
  }

  // Every declaration of the rules for exactly `selector`, in order, so the last of each property wins.
  StyleRule merged(const std::string& selector) const {
    StyleRule out{selector, {}, "", {}, {}};
    for (const auto& r : rules_)
      if (r.selector == selector) out.declarations.insert(out.declarations.end(), r.declarations.begin(), r.declarations.end());
    return out;
  }

  static void add(std::vector<TextPair>& out, const std::string& what, const std::vector<Written>& words,
                  const std::vector<Written>& backs, double px, bool bold) {
    for (const auto& w : words)
      for (const auto& b : backs)
        out.push_back({what, w.text, b.text, contrast(w.color, b.color), large_text(px, bold)});
  }

  std::vector<StyleRule> rules_;
  Vars vars_;
  Pictures pictures_;
  std::map<std::string, std::vector<size_t>> groups_;
  std::vector<Written> page_words_, page_backs_;
  bool page_styled_ = false;
};

// One piece of an example: "css" for a style sheet, "html" for a page or a piece of one.
struct Piece {
  std::string lang;
  std::string text;
};

// The pairs of one example, read from its pieces together (a page and its style file, or the
// steps of a recipe), rules in the pieces' order.
inline std::vector<TextPair> text_pairs(const std::vector<Piece>& pieces, const Pictures& pictures = {},
                                        const Vars& vars = {}) {
  std::vector<StyleRule> rules;
  for (const auto& piece : pieces) {
    auto more = piece.lang == "css" ? css_rules(piece.text) : html_rules(piece.text);
    const size_t first = rules.size();
    for (auto& r : more) {
      for (auto& i : r.styled_around) i += first;
      rules.push_back(std::move(r));
    }
  }
  return PairReader(std::move(rules), vars, pictures).pairs();
}

}  // namespace lint
