// Times the folder commands on generated folders of growing size, and the copy
// speed of save_copy. Run by hand: build/tests/folder-bench [scratch folder].
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/folder_stamp.h"
#include "files/fs_counts.h"
#include "preview/content_types.h"
#include "project/folder_scan.h"
#include "project/open_plan.h"
#include "project/project_save.h"

namespace fs = std::filesystem;

namespace {

// Measures how folder commands scale by building folders of 2,000, 20,000 and 100,000 files and
// printing one row of median times for each, then measures copy throughput on 100 MiB of generated
// files. All of it happens under one scratch root, either named by the caller or created here and
// removed at the end. Timings use the steady clock, and medians keep a single slow round from
// distorting a result.
double median_ms(const std::function<void()>& run, int rounds = 21) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  // With 21 sorted times this is index 10, with ten on either side. Zero rounds would read past
  // the end.
  return times[times.size() / 2];
}

void write_file(const std::string& path, size_t size) {
  std::ofstream out(path, std::ios::binary);
  // Caps the buffer at 1 MiB however large the file is. For size 0 the chunk is empty and the loop
  // below never runs, which leaves an empty file.
  const std::string chunk(std::min<size_t>(size, 1 << 20), 'x');
  for (size_t done = 0; done < size; done += chunk.size()) out.write(chunk.data(), std::min(chunk.size(), size - done));
}

// A project folder: a page and a style sheet among `count` notes and pictures.
std::string make_folder(const std::string& root, int count) {
  const std::string folder = root + "/site-" + std::to_string(count);
  fs::create_directories(folder);
  write_file(folder + "/index.html", 0);
  std::ofstream(folder + "/index.html") << "<link rel=stylesheet href=style.css>";
  write_file(folder + "/style.css", 10);
  // The page and style sheet count towards the total: 2,000 means 1,998 files here, of which the
  // 200 with a number divisible by ten are named .png.
  for (int i = 0; i < count - 2; ++i)
    write_file(folder + "/note-" + std::to_string(i) + (i % 10 ? ".txt" : ".png"), 0);
  return folder;
}


}  // namespace

int main(int argc, char** argv) {
  std::string root = argc > 1 ? argv[1] : (fs::temp_directory_path() / "trelvik-bench-XXXXXX").string();
  // mkdtemp writes the final name over the X's in root itself, so this must run before any path is
  // built from root.
  if (argc <= 1 && !::mkdtemp(root.data())) return 1;
  std::printf("folder work, median of 21 runs (milliseconds)\n");
  std::printf("%8s %12s %12s %12s %14s\n", "files", "scan_folder", "folder_stamp", "plan_open", "entries/scan");
  for (const int count : {2'000, 20'000, 100'000}) {
    const std::string folder = make_folder(root, count);
    // Reset, scan once, then read: the timed rounds below would add their own entries to the
    // count.
    trelvik::reset_fs_counts();
    trelvik::scan_folder(folder + "/index.html");
    const auto entries = trelvik::read_fs_counts().entriesRead;
    const double scan = median_ms([&] { trelvik::scan_folder(folder + "/index.html"); });
    const double stamp = median_ms([&] { trelvik::folder_stamp(folder, {}); });
    const double plan = median_ms([&] { trelvik::plan_open({folder}, trelvik::is_picture_name); }, 5);
    std::printf("%8d %12.3f %12.3f %12.3f %14llu\n", count, scan, stamp, plan,
                static_cast<unsigned long long>(entries));
  }

  // save_copy: 100 files of 1 MiB each, copied three times.
  const std::string project = root + "/copy-source";
  fs::create_directories(project + "/pictures");
  for (int i = 0; i < 100; ++i) write_file(project + "/pictures/p" + std::to_string(i) + ".bin", 1 << 20);
  std::vector<double> rates;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    // Each round copies to a new name, so no round meets the previous one's files.
    const auto saved = trelvik::save_copy(project, root, "copy-" + std::to_string(round), {}, nullptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!saved) {
      std::printf("save_copy failed: %s\n", saved.error().c_str());
      return 1;
    }
    // The source holds 100 MiB, so a copy taking 0.5 seconds rates 200 MiB/s.
    rates.push_back(100.0 / seconds);
  }
  std::sort(rates.begin(), rates.end());
  std::printf("save_copy: 100 files, 100 MiB: %.0f MiB/s (median of 3)\n", rates[1]);
  // A folder named by the caller is kept, along with the generated files in it.
  if (argc <= 1) fs::remove_all(root);
  return 0;
}
