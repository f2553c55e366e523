// Error reporter, message and question boxes, bounded texts, log, integer files, paths, date,
// disk and memory figures, the colour-depth check.
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os.h"
#include "shell_fixture.h"

namespace {

using kuSystem::shell;
using shell_test::ShellTest;
using shell_test::TempDir;

// Reads in binary so that Shift-JIS bytes and line ends are compared unchanged. A file that cannot
// be opened gives an empty string.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement and
  // the code under test can read it at once. An existing file is replaced.
  std::ofstream(path, std::ios::binary) << text;
}

std::string repeat(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

// The box text is the context, " : " and the message. Plain literals here are Shift-JIS and the u8
// ones are UTF-8, so comparing with the UTF-8 fields also checks the conversion. Error itself
// returns 0.
TEST_F(ShellTest, ErrorJoinsContextAndMessageInAWarningBox) {
  EXPECT_EQ(kuSystem::ErrorOccurred(), 0);
  EXPECT_EQ(kuSystem::Error("kuSystem::SetWait", "ウェイトNoが範囲外です", 7), 0);
  ASSERT_EQ(kuHeadless::message_boxes().size(), 1u);
  const kuHeadless::MessageBox& box = kuHeadless::message_boxes()[0];
  EXPECT_FALSE(box.question);
  EXPECT_EQ(box.title_utf8, reinterpret_cast<const char*>(u8"エラー発生"));
  EXPECT_EQ(box.text_utf8,
            reinterpret_cast<const char*>(u8"kuSystem::SetWait : ウェイトNoが範囲外です"));
  EXPECT_EQ(kuHeadless::beeps(), 1);
  EXPECT_EQ(kuSystem::ErrorOccurred(), 1);
  // The flag is down again once the box has closed; left up, it would keep the frame step from
  // handling the cursor.
  EXPECT_EQ(shell.msgbox_open, 0);
}

// QuitOnError acts on the record that Error leaves behind: without a report it returns 0 and
// releases nothing, and after one it quits and returns 1.
TEST_F(ShellTest, QuitOnErrorQuitsOnlyOnceSomethingWasReported) {
  ASSERT_TRUE(start());
  EXPECT_EQ(kuSystem::QuitOnError(), 0);
  EXPECT_EQ(shell.releases, 0);
  kuSystem::Error("kuDraw::LoadObject", "x", 0);
  EXPECT_EQ(kuSystem::QuitOnError(), 1);
  EXPECT_EQ(shell.releases, 1);
}

struct BoundCase {
  const char* name;
  std::string formatted;
  std::size_t expected_bytes;  // bytes kept before the appended "\r\n"
};

// Runs Message once for each BoundCase; the case's name becomes the suffix of the test's name.
class MessageBound : public ShellTest, public ::testing::WithParamInterface<BoundCase> {};

// The 260 bytes hold 257 of text, 2 for "\r\n" and 1 for the terminating zero. In "Kana200" the
// 257th byte would be the first half of a character, so 256 are kept. In "OddThenKana" 1 + 128 * 2
// = 257 fits exactly, while in "EvenThenKana" 2 + 127 * 2 = 256 is the most that fits whole.
TEST_P(MessageBound, FitsThe260ByteBufferWithoutSplittingACharacter) {
  kuSystem::Message("%s", GetParam().formatted.c_str());
  ASSERT_EQ(kuHeadless::message_boxes().size(), 1u);
  const std::string& text = kuHeadless::message_boxes()[0].text_sjis;
  // The added 2 stands for the "\r\n", which must survive even when the text is cut.
  EXPECT_EQ(text.size(), GetParam().expected_bytes + 2);
  EXPECT_EQ(text.substr(0, GetParam().expected_bytes),
            GetParam().formatted.substr(0, GetParam().expected_bytes));
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(kuHeadless::message_boxes()[0].title_sjis, "メッセージ");
}

// "あ" is two bytes in Shift-JIS; 257 bytes fit before "\r\n" and the terminating zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBound,
    ::testing::Values(BoundCase{"Short", "abc", 3}, BoundCase{"Ascii300", std::string(300, 'a'), 257},
                      BoundCase{"Exactly257", std::string(257, 'b'), 257},
                      BoundCase{"Kana200", repeat("あ", 200), 256},
                      BoundCase{"OddThenKana", "a" + repeat("あ", 200), 257},
                      BoundCase{"EvenThenKana", "ab" + repeat("あ", 200), 256}),
    [](const auto& info) { return std::string(info.param.name); });

// Error appends no line end, so its limit is 259 bytes and the terminating zero. 200 + 3 + 28 * 2
// = 259, and a 29th character would need 261.
TEST_F(ShellTest, ErrorTextIsBoundedToo) {
  std::string context(200, 'c');
  std::string message = repeat("表", 100);
  kuSystem::Error(context.c_str(), message.c_str(), 0);
  const std::string& text = kuHeadless::message_boxes()[0].text_sjis;
  // 200 + 3 separator bytes, then whole characters up to 259 bytes: 28 of them.
  EXPECT_EQ(text.size(), 259u);
  // The second byte of 表 is 0x5C, the code of a backslash, so this text also shows that such bytes
  // pass through unchanged.
  EXPECT_EQ(text, context + " : " + repeat("表", 28));
}

TEST_F(ShellTest, MessageShowsTheCursorAndRestartsFrameTime) {
  kuHeadless::set_spin_reads_per_ms(1000);
  // The shell's flag and the system cursor are both set to hidden here, so that the box has a
  // hidden state to return to.
  shell.cursor_shown = 0;
  kuHeadless::set_clock(1234);
  shell.frame_time = 0.5f;
  platform::os().show_cursor(false);
  kuSystem::Message("%d%%", 50);
  EXPECT_EQ(kuHeadless::message_boxes()[0].text_sjis, "50%\r\n");
  // Shown while the box is open, hidden again after it as before.
  EXPECT_TRUE(kuHeadless::message_boxes()[0].cursor_visible);
  EXPECT_FALSE(kuHeadless::cursor_visible());
  EXPECT_EQ(shell.cursor_shown, 0);
  // Time spent in the box must not count as frame time, or movement scaled by it would jump
  // afterwards. The frame time becomes 0 and the stamp is set to the present clock, 1234.
  EXPECT_EQ(shell.frame_time, 0.0f);
  EXPECT_EQ(shell.frame_stamp, 1234u);
}

TEST_F(ShellTest, QuestionAnswersYesOnlyForYes) {
  // The answers are used up in the order they were pushed: yes for the first question, no for the
  // second.
  kuHeadless::push_answer(true);
  kuHeadless::push_answer(false);
  EXPECT_EQ(kuSystem::Question("続けますか？"), 1);
  EXPECT_EQ(kuSystem::Question("続けますか？"), 0);
  ASSERT_EQ(kuHeadless::message_boxes().size(), 2u);
  EXPECT_TRUE(kuHeadless::message_boxes()[0].question);
  EXPECT_EQ(kuHeadless::message_boxes()[0].text_sjis, "続けますか？\r\n");
}

// Runs the test in a directory of its own, so DEBUG.TXT and friends land there.
class InTempDir : public ShellTest {
 protected:
  // The old working directory has to be saved before the change. The program directory is set to
  // the same folder because Log writes to the working directory, while the integer files follow
  // the program directory.
  void SetUp() override {
    ShellTest::SetUp();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(temp_.path());
    kuHeadless::set_program_directory(temp_.dir());
  }
  // The working directory belongs to the whole process, so without this the tests that follow
  // would run in this one's folder.
  void TearDown() override { std::filesystem::current_path(old_); }
  TempDir temp_;
  std::filesystem::path old_;
};

TEST_F(InTempDir, LogAppendsOneLinePerCall) {
  EXPECT_EQ(kuSystem::Log("frame %d", 1), 1);
  EXPECT_EQ(kuSystem::Log("%s", "終わり"), 1);
  // The second call appends to the first one's line instead of replacing the file, and each line
  // ends in a single "\n".
  EXPECT_EQ(read_file(temp_.path() / "DEBUG.TXT"), "frame 1\n終わり\n");
}

TEST_F(InTempDir, LogFailsQuietlyWhenTheFileCannotBeOpened) {
  // A directory with the log's name makes the open fail, whatever the user's permissions.
  std::filesystem::create_directory(temp_.path() / "DEBUG.TXT");
  EXPECT_EQ(kuSystem::Log("x"), 0);
  // A log failure is reported through the return value 0 alone; a box here would interrupt the
  // game for each line logged.
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
}

TEST_F(InTempDir, IntegerFilesRoundTripBesideTheProgram) {
  kuSystem::WriteInt("score.txt", -1234);
  // The number is stored as plain decimal text without a line end.
  EXPECT_EQ(read_file(temp_.path() / "score.txt"), "-1234");
  EXPECT_EQ(kuSystem::ReadInt("score.txt"), -1234);
  // A missing file and one that holds no number both read as 0, so a caller cannot tell them from
  // a stored 0.
  EXPECT_EQ(kuSystem::ReadInt("missing.txt"), 0);
  write_file(temp_.path() / "junk.txt", "abc");
  EXPECT_EQ(kuSystem::ReadInt("junk.txt"), 0);
  // A folder that does not exist: nothing is written and nothing is reported.
  kuSystem::WriteInt("no_such_dir\\x.txt", 5);
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "no_such_dir"));
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
}

// Index 0 is the program directory and index 1 the place for written files. They are the same as
// long as no data directory has been loaded.
TEST_F(ShellTest, GetPathWithoutADataDirectoryIsTheProgramDirectory) {
  kuHeadless::set_program_directory("/opt/Games/Game/");
  EXPECT_STREQ(kuSystem::GetPath(0), "/opt/Games/Game/");
  EXPECT_STREQ(kuSystem::GetPath(1), "/opt/Games/Game/");
}

// The file's one line names the base directory, and GetPath(1) puts the program's folder name
// under it. The line end and then one trailing separator, slash or backslash, are removed. With
// two backslashes one remains, which gives "/save\/Game/".
TEST_F(ShellTest, DataDirectoryFileStripsLineFeedAndTrailingBackslash) {
  TempDir settings;
  kuHeadless::set_settings_directory(settings.dir());
  kuHeadless::set_program_directory("/opt/Games/Game/");
  struct Case {
    std::string content;
    std::string expected_path1;
  };
  const Case cases[] = {
      {"/save\\\n", "/save/Game/"},
      {"/save\n", "/save/Game/"},
      {"/save\\", "/save/Game/"},
      {"/save/\r\n", "/save/Game/"},
      {"/save\\\\\n", "/save\\/Game/"},
      {"/保存/表\n", "/保存/表/Game/"},  // 表 ends in the byte 0x5C, which is not a separator
      {"", "/opt/Games/Game/"},
      {"\n", "/opt/Games/Game/"},
      // The root keeps its separator, as a drive root keeps its drive: the mirror lies under it.
      {"/\n", "//Game/"},
  };
  for (const Case& c : cases) {
    write_file(settings.path() / "datadir.txt", c.content);
    // Each load replaces the result of the one before it, so an empty file or a bare line feed
    // brings back the program directory.
    kuSystem::LoadDataDir("datadir.txt");
    EXPECT_EQ(kuSystem::GetPath(1), c.expected_path1) << c.content;
    EXPECT_STREQ(kuSystem::GetPath(0), "/opt/Games/Game/");
  }
  // The loop's last case left the root as the data directory; a missing file has to clear it as
  // well.
  kuSystem::LoadDataDir("missing.txt");
  EXPECT_STREQ(kuSystem::GetPath(1), "/opt/Games/Game/");
}

TEST_F(ShellTest, DataDirectoryReadsOnly255Characters) {
  TempDir settings;
  kuHeadless::set_settings_directory(settings.dir());
  kuHeadless::set_program_directory("/g/");
  // The line is 1 + 400 characters, of which 255 are read: the slash and 254 times 'x'. The line
  // feed lies beyond the limit, so there is nothing to strip, and the folder name "g" is added
  // after the cut.
  write_file(settings.path() / "d.txt", "/" + std::string(400, 'x') + "\n");
  kuSystem::LoadDataDir("d.txt");
  EXPECT_EQ(std::string(kuSystem::GetPath(1)), "/" + std::string(254, 'x') + "/g/");
}

// The folder name comes from the last part of the program directory, and the root has none.
// GetPath(1) then uses the name that an earlier call stored: none at first, which gives "/save/",
// but "Game" once "/opt/Game/" has been seen. The result therefore depends on the order of the
// calls.
TEST_F(ShellTest, ProgramInTheRootKeepsTheFolderNameOfThePreviousCall) {
  TempDir settings;
  kuHeadless::set_settings_directory(settings.dir());
  write_file(settings.path() / "datadir.txt", "/save\n");
  kuSystem::LoadDataDir("datadir.txt");
  kuHeadless::set_program_directory("/");
  EXPECT_STREQ(kuSystem::GetPath(1), "/save/");
  kuHeadless::set_program_directory("/opt/Game/");
  EXPECT_STREQ(kuSystem::GetPath(1), "/save/Game/");
  kuHeadless::set_program_directory("/");
  EXPECT_STREQ(kuSystem::GetPath(1), "/save/Game/");
  EXPECT_STREQ(kuSystem::GetPath(0), "/");
}

TEST_F(ShellTest, WeekdayNamesStartWithSunday) {
  const char* names[7] = {"日", "月", "火", "水", "木", "金", "土"};
  for (int wd = 0; wd < 7; ++wd) {
    // 2 June 2024 was a Sunday, so day 2 + wd matches weekday wd, counted from 0.
    kuHeadless::set_local_time(2024, 6, 2 + wd, wd, 13, 14, 15);
    int y = 0, m = 0, d = 0;
    // The buffer has room for one two-byte Shift-JIS character and its terminating zero; GetDate's
    // callers must provide at least these 3 bytes.
    char name[3] = "xx";
    kuSystem::GetDate(&y, &m, &d, name);
    EXPECT_STREQ(name, names[wd]);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 6);
    EXPECT_EQ(d, 2 + wd);
  }
  int h = 0, mi = 0, s = 0;
  kuSystem::GetTime(&h, &mi, &s);
  // Packs the three values into one number, so that 13:14:15 becomes 131415 and a swapped field
  // would show.
  EXPECT_EQ(h * 10000 + mi * 100 + s, 131415);
}

struct FigureCase {
  std::uint64_t bytes;
  int expected;
};

class FreeFigures : public ShellTest, public ::testing::WithParamInterface<FigureCase> {};

// The system's figures have 64 bits but the results are int, so larger values are held at INT_MAX.
// 2147483648 is the first one past it. 4294967296 + 5 catches a plain cut to 32 bits, which would
// report 5 bytes free.
TEST_P(FreeFigures, SaturateAtIntMax) {
  kuHeadless::set_disk_free(GetParam().bytes);
  kuHeadless::set_memory_free(GetParam().bytes);
  EXPECT_EQ(kuSystem::DiskFree('C'), GetParam().expected);
  EXPECT_EQ(kuSystem::DiskFree('Z'), GetParam().expected);
  EXPECT_EQ(kuSystem::MemoryFree(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeFigures,
                         ::testing::Values(FigureCase{0, 0}, FigureCase{1000, 1000},
                                           FigureCase{INT_MAX, INT_MAX},
                                           FigureCase{2147483648ull, INT_MAX},
                                           FigureCase{5000000000ull, INT_MAX},
                                           FigureCase{4294967296ull + 5, INT_MAX}));

TEST_F(ShellTest, SystemFactsComeFromTheSystem) {
  kuHeadless::set_os_version(6010);
  kuHeadless::set_color_depth(24);
  EXPECT_EQ(kuSystem::GetOSVersion(), 6010);
  EXPECT_EQ(kuSystem::ColorDepth(), 24);
  // The result is the previous setting; the input method starts on.
  EXPECT_EQ(kuSystem::EnableIME(0), 1);
  EXPECT_FALSE(kuHeadless::ime_enabled());
  EXPECT_EQ(kuSystem::EnableIME(1), 0);
  EXPECT_TRUE(kuHeadless::ime_enabled());
}

// The colour-depth check's texts for a display depth of 16 on a 256-colour desktop.
const char* const kDepthMessage =
    "　ウィンドウ状態で実行しようとしていますが、画面が256色以下に設定されています。\n"
    "正しく動作させるには、65536色以上に設定するか、フルスクリーンで実行させて下さい。\r\n";

struct DepthCase {
  const char* name;
  // "*" offers a switch to full screen for this run, a file name also stores the choice in that
  // file, and an empty text makes no offer.
  const char* argument;
  int answer;            // -1: no question expected
  const char* question;  // expected question text
  int expected;
  int full_screen;
  bool writes_file;
  bool quits;
};

class ColorDepthCheck : public InTempDir, public ::testing::WithParamInterface<DepthCase> {};

// A windowed 16-bit display on an 8-bit desktop brings up the message first and then, if the
// argument allows it, the question. Yes sets full_screen and returns 1, so the program can go on.
// No, or no offer, returns 0 and quits.
TEST_P(ColorDepthCheck, OffersFullScreenOnTooFewColours) {
  const DepthCase& c = GetParam();
  ASSERT_TRUE(start());
  shell.display_depth = 16;
  kuHeadless::set_color_depth(8);
  // The answer has to be queued before the check, because the question is answered while
  // CheckColorDepth runs. For -1 nothing is queued, as no question is expected.
  if (c.answer >= 0) kuHeadless::push_answer(c.answer == 1);
  EXPECT_EQ(kuSystem::CheckColorDepth(c.argument), c.expected);
  const auto& boxes = kuHeadless::message_boxes();
  // The message is the first box in every case; the question adds a second.
  ASSERT_EQ(boxes.size(), c.answer >= 0 ? 2u : 1u);
  EXPECT_FALSE(boxes[0].question);
  EXPECT_EQ(boxes[0].text_sjis, kDepthMessage);
  EXPECT_EQ(boxes[0].title_sjis, "メッセージ");
  if (c.answer >= 0) {
    EXPECT_TRUE(boxes[1].question);
    EXPECT_EQ(boxes[1].text_sjis, std::string(c.question) + "\r\n");
  }
  EXPECT_EQ(shell.full_screen, c.full_screen);
  EXPECT_EQ(std::filesystem::exists(temp_.path() / "full.txt"), c.writes_file);
  if (c.writes_file) {
    // A stored "1" means full screen. The file is written for a yes alone, so a refusal leaves the
    // setting as it was.
    EXPECT_EQ(read_file(temp_.path() / "full.txt"), "1");
  }
  // The start above must succeed first, so that a quit has something to release and can be
  // counted.
  EXPECT_EQ(shell.releases, c.quits ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColorDepthCheck,
    ::testing::Values(
        DepthCase{"StarYes", "*", 1, "フルスクリーンに切り換えますか？", 1, 1, false, false},
        DepthCase{"StarNo", "*", 0, "フルスクリーンに切り換えますか？", 0, 0, false, true},
        DepthCase{"FileYes", "full.txt", 1, "フルスクリーンに設定し直しますか？", 1, 1, true, false},
        DepthCase{"FileNo", "full.txt", 0, "フルスクリーンに設定し直しますか？", 0, 0, false, true},
        DepthCase{"Empty", "", -1, "", 0, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct DepthPass {
  int display_depth, desktop_depth, full_screen;
};

TEST_F(ShellTest, ColorDepthCheckPassesWithoutAsking) {
  // These pass for different reasons: the desktop has as many colours as needed or more (16/16,
  // 16/32), or full screen is on, where the desktop's depth does not matter (16/8, 32/24). A
  // display depth of 15 passes even on an 8-bit desktop.
  const DepthPass cases[] = {{16, 16, 0}, {16, 32, 0}, {16, 8, 1}, {15, 8, 0}, {32, 24, 1}};
  for (const DepthPass& c : cases) {
    shell.display_depth = c.display_depth;
    shell.full_screen = c.full_screen;
    kuHeadless::set_color_depth(c.desktop_depth);
    EXPECT_EQ(kuSystem::CheckColorDepth(""), 1) << c.display_depth << "/" << c.desktop_depth;
  }
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
  EXPECT_EQ(shell.releases, 0);
}

TEST_F(ShellTest, ColorDepthMessageNamesTheLevelsColourCounts) {
  // Full screen has to be off, or the check would pass without showing a message.
  shell.full_screen = 0;
  shell.display_depth = 32;
  kuHeadless::set_color_depth(16);
  kuSystem::CheckColorDepth("");
  ASSERT_FALSE(kuHeadless::message_boxes().empty());
  const std::string& text = kuHeadless::message_boxes()[0].text_sjis;
  // The text names the colour counts of the two depths involved: 2^16 = 65536 for the desktop, and
  // 2^24, about 16.7 million, as the least that a 32-bit display asks for.
  EXPECT_NE(text.find("画面が65536色以下"), std::string::npos);
  EXPECT_NE(text.find("1670万色以上"), std::string::npos);
}

}  // namespace

namespace {

using shell_test::ShellTest;
using shell_test::TempDir;

struct HostDirCase {
  std::string host_utf8;  // the program directory as the system names it
  std::string engine;     // what GetPath gives (engine texts are Shift-JIS)
};

// The system names the directory in UTF-8, while the engine works with Shift-JIS texts, so
// GetPath(0) converts. The second case ends in 表, whose last byte 0x5C must not be taken for a
// separator.
TEST_F(ShellTest, ProgramDirectoryIsAnEngineTextWhenItConverts) {
  const HostDirCase cases[] = {
      {"/opt/game/", "/opt/game/"},
      {reinterpret_cast<const char*>(u8"/opt/ゲーム/表/"), "/opt/ゲーム/表/"},
      // No Shift-JIS form: the host bytes stay as they are, so the files are still found.
      {reinterpret_cast<const char*>(u8"/opt/😀/"), reinterpret_cast<const char*>(u8"/opt/😀/")},
  };
  for (const HostDirCase& c : cases) {
    kuHeadless::set_program_directory(c.host_utf8);
    EXPECT_EQ(std::string(kuSystem::GetPath(0)), c.engine);
  }
}

TEST_F(ShellTest, IntegerFilesWorkInAJapaneseProgramDirectory) {
  TempDir temp;
  std::filesystem::path dir = temp.path() / std::filesystem::u8path(u8"ゲーム");
  std::filesystem::create_directory(dir);
  // The directory is passed in the system's own encoding. WriteInt then has to turn the engine's
  // Shift-JIS path back into it, or the file would land under a garbled name.
  kuHeadless::set_program_directory(dir.string() + "/");
  kuSystem::WriteInt("save.txt", 42);
  EXPECT_TRUE(std::filesystem::exists(dir / "save.txt"));
  EXPECT_EQ(kuSystem::ReadInt("save.txt"), 42);
  // The mirror under a data directory names the same folder.
  TempDir settings;
  kuHeadless::set_settings_directory(settings.dir());
  // The data directory is the parent of the program's folder, so parent plus folder name leads
  // back to the program directory itself. That is why the 42 written before the load is still
  // found below.
  std::ofstream(settings.path() / "dd.txt") << temp.path().string() << "\n";
  kuSystem::LoadDataDir("dd.txt");
  EXPECT_EQ(std::string(kuSystem::GetPath(1)), temp.path().string() + "/ゲーム/");
  EXPECT_EQ(kuSystem::ReadInt("save.txt"), 42);
}

// Neither "save" nor "Game" exists under the data directory, and the first write makes both. This
// holds for the mirror itself; a missing folder named in the file argument is not created, as
// IntegerFilesRoundTripBesideTheProgram shows.
TEST_F(ShellTest, WriteIntCreatesAMissingDataDirectoryMirrorAndReplacesWhole) {
  TempDir settings, data;
  kuHeadless::set_settings_directory(settings.dir());
  kuHeadless::set_program_directory("/opt/Games/Game/");
  std::ofstream(settings.path() / "dd.txt") << (data.path() / "save").string() << "\n";
  kuSystem::LoadDataDir("dd.txt");
  kuSystem::WriteInt("hi.txt", 123456);
  std::filesystem::path file = data.path() / "save" / "Game" / "hi.txt";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(kuSystem::ReadInt("hi.txt"), 123456);
  // A shorter value replaces the longer one whole, and no temporary file is left beside it.
  kuSystem::WriteInt("hi.txt", 7);
  // Writing "7" over the start of "123456" without shortening the file would read back as 723456.
  EXPECT_EQ(kuSystem::ReadInt("hi.txt"), 7);
  int entries = 0;
  // The count and the name check together leave room for hi.txt alone; a leftover temporary file
  // would fail both.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    ++entries;
    EXPECT_EQ(entry.path().filename(), "hi.txt");
  }
  EXPECT_EQ(entries, 1);
}

}  // namespace
