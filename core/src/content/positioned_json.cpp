// nlohmann-json parses; its SAX events build the tree, and a counting input
// iterator tells how far the parser has read when each event arrives.
#include "content/positioned_json.h"

#include <iterator>

#include "text/json_mismatch.h"

namespace trelvik {
namespace {

using json = nlohmann::json;

// The parser copies its input iterator, so the furthest byte read is kept
// outside the iterator, where the event handler can see it.
class CountingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator() = default;
  CountingIterator(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    // The mark only moves forward, so a copy that lags behind cannot pull it back. The end
    // iterator has no mark to move.
    if (furthest_ && at_ > *furthest_) *furthest_ = at_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  // Only the position counts, so the reading iterator equals the end iterator although that one
  // carries no mark.
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }
  bool operator!=(const CountingIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_ = nullptr;
  const char** furthest_ = nullptr;
};

bool is_number_byte(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

// Builds the tree from the parser's events. Containers still being read wait on `open_`, with one
// slot each on `keys_`; a finished value is attached to the innermost of them, or becomes the root
// when none is open. A handler that returns false stops the parse.
class TreeBuilder : public nlohmann::json_sax<json> {
 public:
  TreeBuilder(std::string_view text, const char** furthest) : text_(text), furthest_(furthest) {}

  bool null() override { return put_scalar(nullptr); }
  bool boolean(bool v) override { return put_scalar(v); }
  bool number_integer(number_integer_t v) override { return put_number(v); }
  bool number_unsigned(number_unsigned_t v) override { return put_number(v); }
  bool number_float(number_float_t v, const string_t&) override { return put_number(v); }
  bool string(string_t& v) override { return put_scalar(std::move(v)); }
  bool binary(binary_t&) override { return false; }  // never produced when parsing text
  bool start_object(std::size_t) override { return open(json::object()); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    // The event comes once the closing quote is read and before the colon, so the offset is the
    // key's end. The slot is overwritten by each new key of the same object.
    keys_.back() = {std::move(k), offset()};
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    // Kept for parse_positioned, because the parse itself only reports true or false.
    error_ = json_error_text(ex);
    return false;
  }

  PositionedValue take_root() { return std::move(root_); }
  const std::string& error() const { return error_; }

 private:
  size_t offset() const { return static_cast<size_t>(*furthest_ - text_.data()); }

  bool put_scalar(json v, size_t end) {
    PositionedValue value;
    value.scalar = std::move(v);
    value.end = end;
    attach(std::move(value));
    return true;
  }
  bool put_scalar(json v) { return put_scalar(std::move(v), offset()); }

  // A number ends only when the parser has read one byte past it.
  template <class N>
  bool put_number(N v) {
    size_t end = offset();
    // In [12,3] the event for 12 comes after the comma is read: the offset is 4, byte 3 is no
    // number byte, and the end becomes 3. A number that ends the document has no byte after it, so
    // nothing is taken off.
    if (end > 0 && !is_number_byte(text_[end - 1])) --end;
    return put_scalar(json(v), end);
  }

  bool open(json kind) {
    PositionedValue value;
    value.scalar = std::move(kind);
    open_.push_back(std::move(value));
    // Arrays get a slot too, though they never use it, so that both stacks stay the same height
    // and the last slot belongs to the innermost container.
    keys_.emplace_back();
    return true;
  }

  bool close() {
    // The container leaves both stacks before it is attached; otherwise attach would take it for
    // its own parent and use the wrong key.
    PositionedValue done = std::move(open_.back());
    open_.pop_back();
    keys_.pop_back();
    done.end = offset();
    attach(std::move(done));
    return true;
  }

  void attach(PositionedValue value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return;
    }
    PositionedValue& parent = open_.back();
    if (parent.is_array()) {
      parent.items.push_back(std::move(value));
      return;
    }
    auto& [key, key_end] = keys_.back();
    // Appended without looking for an equal key, so {"a":1,"a":2} yields two members in document
    // order.
    parent.members.push_back({std::move(key), key_end, std::move(value)});
  }

  std::string_view text_;
  const char** furthest_;
  std::vector<PositionedValue> open_;
  std::vector<std::pair<std::string, size_t>> keys_;  // the pending key of each open object
  PositionedValue root_;
  std::string error_;
};

}  // namespace

std::variant<PositionedValue, std::string> parse_positioned(std::string_view text) {
  // Shared by the builder and the reading iterator, and declared first because both hold its
  // address.
  const char* furthest = text.data();
  TreeBuilder builder(text, &furthest);
  const CountingIterator first(text.data(), &furthest);
  const CountingIterator last(text.data() + text.size(), nullptr);
  if (!json::sax_parse(first, last, &builder)) {
    // A parse can also stop without a parse_error event, when a handler returns false; the
    // furthest byte read then gives the place.
    if (builder.error().empty()) return std::string("unreadable JSON at ") + place_in(text, static_cast<size_t>(furthest - text.data()));
    return builder.error();
  }
  return builder.take_root();
}

// Works recursively. Members come in the tree's own order, and a key repeated in the source text
// cannot reappear, since the tree holds each key once.
PositionedValue positioned_from_tree(const json& tree) {
  PositionedValue value;
  if (tree.is_array()) {
    value.scalar = json::array();
    for (const auto& item : tree) value.items.push_back(positioned_from_tree(item));
  } else if (tree.is_object()) {
    value.scalar = json::object();
    for (const auto& [key, item] : tree.items()) value.members.push_back({key, 0, positioned_from_tree(item)});
  } else {
    value.scalar = tree;
  }
  return value;
}

std::string place_in(std::string_view text, size_t end) {
  // An offset past the text is taken as its end.
  if (end > text.size()) end = text.size();
  size_t line = 1, column = 0;
  for (size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 0;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + " column " + std::to_string(column);
}

}  // namespace trelvik
