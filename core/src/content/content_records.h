// The records of the built-in content documents and of templates.json, and their readers.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content/positioned_json.h"

namespace trelvik {

struct ContentFile {
  std::string name;
  std::string code;  // ignored for a picture
  bool hidden = false;
  bool picture = false;
};

struct Sample {
  std::string id;
  std::string title;
  std::string name;
  std::string style;  // "inline" or "file"
  std::string blurb;
  std::string group;  // "" for built-in samples, "template" for gallery templates
  std::vector<std::string> shows;
  std::string accent;
  std::vector<std::string> needs;
  std::string layout;
  std::string category;
  std::vector<ContentFile> files;
};

struct FileTemplate {
  std::string text;                 // may hold "{{title}}" and "{{link}}"
  std::optional<std::string> link;  // may hold "{{css}}"
};

struct Starters {
  std::string projectName;
  std::map<std::string, std::vector<ContentFile>> projects;  // by style
  std::map<std::string, FileTemplate> kinds;                 // by file-kind id
};

// A record, or what is wrong with the document: the key and its line and column.
template <class T>
using ReadResult = std::variant<T, std::string>;

// A JSON array of Sample records (samples.json and templates.json).
ReadResult<std::vector<Sample>> read_samples(std::string_view text);

// The one Starters record of starters.json.
ReadResult<Starters> read_starters(std::string_view text);

// A list of ContentFile from an already parsed value (a help topic's `files`).
ReadResult<std::vector<ContentFile>> read_content_files(const PositionedValue& value);

}  // namespace trelvik
