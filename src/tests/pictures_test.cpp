// Built-in pictures, the gallery's picture cache and the "gallery" scheme.
#include "preview/pictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "main/shell/app_folders.h"
#include "preview/built_in_pictures.h"

namespace {

namespace fs = std::filesystem;
using namespace trelvik;

// Both flags stay false and the sizes 0 when no frame header is found, so a file without one fails
// the checks that use this.
struct JpegFrame {
  bool baseline = false;
  bool progressive = false;
  int width = 0;
  int height = 0;
};

// Walks the marker segments up to the start of the scan.
JpegFrame read_frame(std::string_view jpeg) {
  JpegFrame frame;
  // Plain char may be signed, and then the byte 0xFF would read as -1 and never match a marker.
  auto byte = [&](size_t at) { return static_cast<unsigned char>(jpeg[at]); };
  // Skips the two-byte start-of-image marker, which has no length field.
  size_t at = 2;
  // Four bytes must be left for the marker and its length. A byte other than 0xFF where a marker
  // should be ends the walk.
  while (at + 4 <= jpeg.size() && byte(at) == 0xFF) {
    const unsigned marker = byte(at + 1);
    // Lengths are stored with the high byte first.
    const size_t length = byte(at + 2) * 256u + byte(at + 3);
    if (marker == 0xC0 || marker == 0xC2) {
      (marker == 0xC0 ? frame.baseline : frame.progressive) = true;
      // The header has the marker, the length and one byte of sample precision before the height,
      // and the height comes before the width. A width of 320 is stored as 1 and 64: 1 * 256 + 64.
      frame.height = byte(at + 5) * 256 + byte(at + 6);
      frame.width = byte(at + 7) * 256 + byte(at + 8);
    }
    // Compressed data follows the scan header and has no segment lengths, so the walk cannot go on
    // past it.
    if (marker == 0xDA) break;
    // The length counts its own two bytes but not the marker's two: a segment of length 17 takes
    // 19 bytes.
    at += 2 + length;
  }
  return frame;
}

TEST(BuiltInPictures, SevenBaselineJpegsOfTheirSizes) {
  const struct {
    const char* name;
    int width;
    int height;
  } want[] = {{"my-picture.jpg", 320, 179}, {"stars.jpg", 900, 328}, {"saturn.jpg", 240, 123},
              {"mars.jpg", 160, 160},       {"tree.jpg", 320, 240},  {"sun.jpg", 320, 240},
              {"boat.jpg", 320, 240}};
  ASSERT_EQ(BUILT_IN_PICTURES.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const auto& picture = BUILT_IN_PICTURES[i];
    EXPECT_EQ(picture.name, want[i].name);
    const std::string_view bytes = picture.bytes;
    // Also guards the code below, which counts back from the end and reads header bytes by offset.
    ASSERT_GT(bytes.size(), 1000u) << picture.name;
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8") << picture.name;
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9") << picture.name;
    const JpegFrame frame = read_frame(bytes);
    EXPECT_TRUE(frame.baseline && !frame.progressive) << picture.name;
    EXPECT_EQ(frame.width, want[i].width) << picture.name;
    EXPECT_EQ(frame.height, want[i].height) << picture.name;
    EXPECT_EQ(picture_bytes(want[i].name), bytes);
  }
}

// A name is lower-case letters, digits and hyphens, then one dot and webp, png or jpg. Nothing is
// decoded, so "a%2Db.webp" fails on its percent sign and does not turn into "a-b.webp".
TEST(GalleryNames, Rule) {
  for (const char* ok : {"comic.webp", "a-b.png", "x9.jpg", "-.jpg"}) EXPECT_TRUE(is_gallery_picture_name(ok)) << ok;
  for (const char* bad : {"Sun.jpg", "photo.jpeg", "my_pic.png", ".png", "a.b.png", "a b.jpg", "a/b.jpg", "comic.WEBP",
                          "comic", "comic.", "a%2Db.webp", ""})
    EXPECT_FALSE(is_gallery_picture_name(bad)) << bad;
}

class Gallery : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to the literal, because mkdtemp writes the final name over the X
    // characters.
    char pattern[] = "/tmp/tvgallery-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    for (const char* sub : {"pictures", "thumbs", "previews"}) fs::create_directories(dir_ / sub);
    set_gallery_dir(dir_.string());
  }
  void TearDown() override {
    // The gallery folder is a setting of the whole process, so it must not go on pointing at a
    // folder that is about to be deleted.
    set_gallery_dir("");
    fs::remove_all(dir_);
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before the next call reads them.
  void write(const std::string& rel, const std::string& bytes) { std::ofstream(dir_ / rel, std::ios::binary) << bytes; }

  fs::path dir_;
};

TEST_F(Gallery, PicturesAreReadOnceAndKept) {
  // The cache lives for the process: names here are used by no other test.
  write("pictures/sun.jpg", "not the built-in one");
  EXPECT_EQ(picture_bytes("sun.jpg"), BUILT_IN_PICTURES[5].bytes) << "built-in pictures come first";

  // A miss is not remembered, otherwise the file written next would never be found.
  EXPECT_FALSE(picture_bytes("late-arrival.png"));
  write("pictures/late-arrival.png", "png bytes");
  EXPECT_EQ(picture_bytes("late-arrival.png"), "png bytes") << "a missing picture is looked for again";
  fs::remove(dir_ / "pictures/late-arrival.png");
  EXPECT_EQ(picture_bytes("late-arrival.png"), "png bytes") << "once read it stays";

  // The file exists, but its upper-case letter breaks the name rule, so it is not served.
  write("pictures/Upper.png", "x");
  EXPECT_FALSE(picture_bytes("Upper.png"));
  // A valid name is not enough: a folder called folder.png gives no picture.
  fs::create_directories(dir_ / "pictures/folder.png");
  EXPECT_FALSE(picture_bytes("folder.png"));
}

TEST_F(Gallery, Scheme) {
  write("thumbs/comic.webp", "webp bytes");
  write("previews/a-b.webp", "large");
  write("pictures/sun.jpg", "x");
  const auto ok = serve_gallery_file("/thumbs/comic.webp");
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body(), "webp bytes");
  ASSERT_EQ(ok.headers.size(), 2u);
  EXPECT_EQ(*ok.header("Content-Type"), "image/webp");
  // 31536000 seconds is 365 days.
  EXPECT_EQ(*ok.header("Cache-Control"), "max-age=31536000");
  EXPECT_EQ(serve_gallery_file("/previews/a-b.webp").body(), "large");

  // Only thumbs and previews can be reached, so /pictures/sun.jpg is refused although the file was
  // written above. The last path would lead to a real file if the dots were resolved, and is
  // refused too.
  for (const char* path : {"/thumbs/sub/comic.webp", "/pictures/sun.jpg", "/previews/", "/previews/comic.WEBP",
                           "/thumbs/a%2Db.webp", "thumbs/comic.webp", "/thumbs", "/thumbs/missing.webp",
                           "/thumbs/../thumbs/comic.webp"}) {
    const auto r = serve_gallery_file(path);
    EXPECT_EQ(r.status, 404) << path;
    EXPECT_TRUE(r.headers.empty()) << path;
    EXPECT_EQ(r.body(), "") << path;
  }
  // The thumbnail is still on disk, so the 404 comes from the setting alone.
  set_gallery_dir("");
  EXPECT_EQ(serve_gallery_file("/thumbs/comic.webp").status, 404);
}

}  // namespace
