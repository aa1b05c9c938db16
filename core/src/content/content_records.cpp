// Record readers: unknown keys skipped; a repeated key, a missing required key, a
// wrong type or a null where none is allowed stops the read with the key and its place.
#include "content/content_records.h"

#include <functional>

#include "text/json_mismatch.h"

namespace trelvik {
namespace {

// Thrown by the readers below and caught in read_document or read_content_files, so it does not
// leave this file. The end is a position in the document, which place_in turns into words.
struct Fault {
  std::string message;
  size_t end;
};

// The members of one record object, looked up by key, after the repeat check.
class Fields {
 public:
  // Keeps a reference, so the parsed object must outlive this one. Each key is compared with those
  // before it, known or not: in id, name, id the third key matches the first, and the fault points
  // to the end of that third key.
  Fields(const PositionedValue& object, const char* record) : object_(object) {
    if (!object.is_object()) throw Fault{type_mismatch(object.scalar, (std::string("struct ") + record).c_str()), object.end};
    for (size_t i = 0; i < object.members.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (object.members[j].key == object.members[i].key)
          throw Fault{"key `" + object.members[i].key + "` given twice", object.members[i].keyEnd};
  }

  // A key given as null is still found; nullptr means only that the key is absent.
  const PositionedValue* find(std::string_view key) const {
    for (const auto& m : object_.members)
      if (m.key == key) return &m.value;
    return nullptr;
  }

  const PositionedValue& need(std::string_view key) const {
    if (const auto* v = find(key)) return *v;
    // A missing key has no place of its own, so the fault points to the end of the object that
    // lacks it.
    throw Fault{"missing key `" + std::string(key) + "`", object_.end};
  }

 private:
  const PositionedValue& object_;
};

// Marked as never returning, so the readers can go on to use the value after their type test.
[[noreturn]] void wrong(std::string_view key, const PositionedValue& v, const char* expected) {
  throw Fault{"key `" + std::string(key) + "`: " + type_mismatch(v.scalar, expected), v.end};
}

std::string as_string(std::string_view key, const PositionedValue& v) {
  if (!v.scalar.is_string()) wrong(key, v, "a string");
  return v.scalar.get<std::string>();
}

bool as_flag(std::string_view key, const PositionedValue& v) {
  // Nothing is converted: 0, "true" and null are all faults.
  if (!v.scalar.is_boolean()) wrong(key, v, "a boolean");
  return v.scalar.get<bool>();
}

template <class T>
std::vector<T> as_list(std::string_view key, const PositionedValue& v,
                       const std::function<T(std::string_view, const PositionedValue&)>& item) {
  if (!v.is_array()) wrong(key, v, "a sequence");
  std::vector<T> out;
  out.reserve(v.items.size());
  // Items are read under the key of their list, so a number inside shows is reported as key
  // `shows`, at the end of that item.
  for (const auto& element : v.items) out.push_back(item(key, element));
  return out;
}

std::vector<std::string> as_strings(std::string_view key, const PositionedValue& v) {
  return as_list<std::string>(key, v, as_string);
}

// Absent gives an empty string, but null is a fault, as as_string refuses it.
std::string opt_string(const Fields& f, std::string_view key) {
  const auto* v = f.find(key);
  return v ? as_string(key, *v) : std::string();
}

// The key is ignored, because faults inside a record name the record's own fields. It is there to
// fit the item signature of as_list.
ContentFile as_file(std::string_view, const PositionedValue& v) {
  const Fields f(v, "ContentFile");
  ContentFile file;
  file.name = as_string("name", f.need("name"));
  file.code = opt_string(f, "code");
  // When the key is absent, the default false of the struct stays.
  if (const auto* h = f.find("hidden")) file.hidden = as_flag("hidden", *h);
  if (const auto* p = f.find("picture")) file.picture = as_flag("picture", *p);
  return file;
}

std::vector<ContentFile> as_files(std::string_view key, const PositionedValue& v) {
  return as_list<ContentFile>(key, v, as_file);
}

// The first fault ends the read, so the order of these lines decides which is reported: with both
// id and files missing, the message names id.
Sample as_sample(std::string_view, const PositionedValue& v) {
  const Fields f(v, "Sample");
  Sample s;
  s.id = as_string("id", f.need("id"));
  s.title = as_string("title", f.need("title"));
  s.name = as_string("name", f.need("name"));
  s.style = as_string("style", f.need("style"));
  s.blurb = as_string("blurb", f.need("blurb"));
  s.group = opt_string(f, "group");
  if (const auto* x = f.find("shows")) s.shows = as_strings("shows", *x);
  s.accent = opt_string(f, "accent");
  if (const auto* x = f.find("needs")) s.needs = as_strings("needs", *x);
  s.layout = opt_string(f, "layout");
  s.category = opt_string(f, "category");
  s.files = as_files("files", f.need("files"));
  return s;
}

FileTemplate as_template(std::string_view, const PositionedValue& v) {
  const Fields f(v, "FileTemplate");
  FileTemplate t;
  t.text = as_string("text", f.need("text"));
  // The one field here where null is allowed; it means the same as leaving the key out.
  if (const auto* link = f.find("link"); link && !link->scalar.is_null()) t.link = as_string("link", *link);
  return t;
}

// A map whose keys may repeat: the later entry wins.
template <class T>
std::map<std::string, T> as_map(std::string_view key, const PositionedValue& v,
                                const std::function<T(std::string_view, const PositionedValue&)>& item) {
  if (!v.is_object()) wrong(key, v, "a map");
  std::map<std::string, T> out;
  // An entry that is later replaced is still read first, so a fault in it stops the read. Two good
  // entries with the same key leave the second. Records differ: Fields rejects a repeat.
  for (const auto& m : v.members) out.insert_or_assign(m.key, item(key, m.value));
  return out;
}

Starters as_starters(const PositionedValue& v) {
  const Fields f(v, "Starters");
  Starters s;
  s.projectName = as_string("projectName", f.need("projectName"));
  s.projects = as_map<std::vector<ContentFile>>("projects", f.need("projects"), as_files);
  s.kinds = as_map<FileTemplate>("kinds", f.need("kinds"), as_template);
  return s;
}

// Parses, then reads; a fault becomes its message with the place.
template <class T, class Read>
ReadResult<T> read_document(std::string_view text, Read read) {
  auto parsed = parse_positioned(text);
  // A parse failure is already a full message, so no place is added to it.
  if (auto* bad = std::get_if<std::string>(&parsed)) return *bad;
  try {
    return read(std::get<PositionedValue>(parsed));
  } catch (const Fault& fault) {
    return fault.message + " at " + place_in(text, fault.end);
  }
}

}  // namespace

ReadResult<std::vector<Sample>> read_samples(std::string_view text) {
  return read_document<std::vector<Sample>>(text, [](const PositionedValue& root) {
    // The root stands under no key, so the fault is built here and not through wrong, which would
    // name one.
    if (!root.is_array()) throw Fault{type_mismatch(root.scalar, "a sequence"), root.end};
    std::vector<Sample> out;
    out.reserve(root.items.size());
    for (const auto& item : root.items) out.push_back(as_sample("", item));
    return out;
  });
}

ReadResult<Starters> read_starters(std::string_view text) {
  return read_document<Starters>(text, as_starters);
}

// The caller passes a parsed value and no text, so the message has no line or column. A fault in
// any item gives up the whole list.
ReadResult<std::vector<ContentFile>> read_content_files(const PositionedValue& value) {
  try {
    return as_files("files", value);
  } catch (const Fault& fault) {
    return fault.message;
  }
}

}  // namespace trelvik
