// System services: error reporter, message and question boxes, debug log, integer files, date and
// time, disk and memory, version, colour depth and its full-screen offer, input-method switch.
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "ku/sound.h"
#include "ku/system.h"
#include "platform/host_path.h"
#include "platform/os.h"
#include "platform/sjis.h"
#include "shell/shell_internal.h"

namespace kuSystem {

namespace {

struct Services {
  int ime_flag = 0;
  std::string command_line;
  bool log_failure_said = false;  // a log line that could not be written was reported on stderr
};
Services services;

const char* const kErrorTitle = "エラー発生";
const char* const kMessageTitle = "メッセージ";

// Shows a box with a formatted text and the line end the boxes have always carried; the time spent
// in it does not count as frame time.
platform::MessageBoxAnswer show_box(platform::MessageBoxKind kind, const char* format,
                                    std::va_list args) {
  // Room for "\r\n" and the terminating zero in the 260-byte buffer.
  std::string text = platform::sjis_format(kTextBuffer - 3, format, args);
  text += "\r\n";
  platform::MessageBoxAnswer answer = detail::run_message_box(kind, kMessageTitle, text);
  ResetTimer();
  return answer;
}

int saturate(std::uint64_t bytes) {
  return bytes > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(bytes);
}

}  // namespace

namespace detail {
void reset_services() { services = Services{}; }

platform::MessageBoxAnswer run_message_box(platform::MessageBoxKind kind, const char* title,
                                           const std::string& text) {
  // Our message boxes show over the window in any display mode: no switch of surfaces is needed.
  // The cursor is shown while the box is open, whatever hid it (the frame step over the client
  // area, a mouse move in full screen), and is hidden again afterwards if it was hidden.
  const int was_shown = shell.cursor_shown;
  platform::os().show_cursor(true);
  shell.cursor_shown = 1;
  shell.msgbox_open = 1;
  platform::MessageBoxAnswer answer = platform::os().message_box(kind, title, text);
  shell.msgbox_open = 0;
  if (!was_shown) {
    platform::os().show_cursor(false);
    shell.cursor_shown = 0;
  }
  return answer;
}
void set_command_line(std::string text) { services.command_line = std::move(text); }
}  // namespace detail

int Error(const char* context, const char* message, int /*code*/) {
  std::string text = context ? context : "";
  text += " : ";
  text += message ? message : "";
  text = std::string(platform::sjis_cut(text, kTextBuffer - 1));
  // The sound engine's beep: a short tone through its device, the system beep without one.
  kuSound::Beep();
  detail::run_message_box(platform::MessageBoxKind::Warning, kErrorTitle, text);
  shell.error_flag = 1;
  return 0;
}

int ErrorOccurred() { return shell.error_flag; }

int QuitOnError() {
  if (shell.error_flag) Quit();
  return shell.error_flag;
}

void Message(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  show_box(platform::MessageBoxKind::Warning, format, args);
  va_end(args);
}

int Question(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  platform::MessageBoxAnswer answer = show_box(platform::MessageBoxKind::Question, format, args);
  va_end(args);
  return answer == platform::MessageBoxAnswer::Yes ? 1 : 0;
}

namespace {

// Opens a file the engine writes under GetPath(1), making the program's folder under the user's
// data directory when that is where it goes and it does not exist yet. A failure is said on
// stderr: the caller goes on without the file, but the user learns where and why.
std::FILE* open_for_writing(const std::string& engine_path, const char* mode,
                            const bool* said = nullptr) {
  std::FILE* file = platform::open_file(engine_path, mode);
  if (file == nullptr && detail::make_user_data_folder())
    file = platform::open_file(engine_path, mode);
  if (file == nullptr && !(said && *said)) {
    const int error = errno;
    std::fprintf(stderr, "%s: %s\n", platform::sjis_to_utf8(engine_path).c_str(),
                 std::strerror(error));
  }
  return file;
}

}  // namespace

int Log(const char* format, ...) {
  // The log lies in the working directory; an installed game runs in its read-only program
  // directory, and then it goes to the data directory beside the settings.
  std::FILE* file = platform::open_file("DEBUG.TXT", "at");
  if (file == nullptr) {
    const int error = errno;
    // Said once: a game may log every frame.
    bool* said = &services.log_failure_said;
    if (!platform::directory_writable(""))
      file = open_for_writing(std::string(GetPath(1)) + "DEBUG.TXT", "at", said);
    else if (!*said)
      std::fprintf(stderr, "DEBUG.TXT: %s\n", std::strerror(error));
    *said = true;
  }
  if (file == nullptr) return 0;
  std::va_list args;
  va_start(args, format);
  std::string text = platform::sjis_format(kTextBuffer - 1, format, args);
  va_end(args);
  std::fputs(text.c_str(), file);
  std::fputc('\n', file);
  std::fclose(file);
  return 1;
}

void WriteInt(const char* file_name, int value) {
  std::string dir = GetPath(1);
  // A data-directory mirror that does not exist yet is made first (folders named inside the file
  // name are not); the value replaces the old one whole or not at all. A failure is said on
  // stderr: the game goes on without the file, but the user learns where and why.
  platform::make_directories(dir);
  const std::string path = dir + (file_name ? file_name : "");
  if (!platform::replace_file(path, std::to_string(value))) {
    const int error = errno;
    std::fprintf(stderr, "%s: %s\n", platform::sjis_to_utf8(path).c_str(), std::strerror(error));
  }
}

int ReadInt(const char* file_name) {
  std::string path = std::string(GetPath(1)) + (file_name ? file_name : "");
  std::FILE* file = platform::open_file(path, "rt");
  if (file == nullptr) return 0;
  int value = 0;
  if (std::fscanf(file, "%d", &value) != 1) value = 0;
  std::fclose(file);
  return value;
}

const char* GetCommandLine() { return services.command_line.c_str(); }

void GetDate(int* year, int* month, int* day, char* weekday) {
  static const char* const kWeekdays[7] = {"日", "月", "火", "水", "木", "金", "土"};
  platform::LocalTime t = platform::os().local_time();
  if (year) *year = t.year;
  if (month) *month = t.month;
  if (day) *day = t.day;
  if (weekday) {
    const char* name = t.weekday >= 0 && t.weekday < 7 ? kWeekdays[t.weekday] : "";
    std::snprintf(weekday, 3, "%s", name);
  }
}

void GetTime(int* hour, int* minute, int* second) {
  platform::LocalTime t = platform::os().local_time();
  if (hour) *hour = t.hour;
  if (minute) *minute = t.minute;
  if (second) *second = t.second;
}

int DiskFree(char /*drive*/) {
  // Drive letters mean nothing here: measure the file system that holds the program.
  return saturate(platform::os().disk_free_bytes(platform::os().program_directory()));
}

int MemoryFree() { return saturate(platform::os().memory_free_bytes()); }

int GetOSVersion() { return platform::os().os_version(); }

int ColorDepth() { return platform::os().desktop_color_depth(); }

int IsWindowed() { return shell.full_screen == 0 ? 1 : 0; }

int CheckColorDepth(const char* settings_file) {
  static const char* const kColours[4] = {"16", "256", "65536", "1670万"};
  const char* file = settings_file ? settings_file : "";
  int depth = shell.display_depth;
  int level = depth == 8 ? 1 : depth == 16 ? 2 : (depth == 24 || depth == 32) ? 3 : 0;
  if (level == 0) return 1;
  if (shell.full_screen) return 1;
  if (ColorDepth() >= depth) return 1;
  Message(
      "　ウィンドウ状態で実行しようとしていますが、"
      "画面が%s色以下に設定されています。\n"
      "正しく動作させるには、%s色以上に設定するか、"
      "フルスクリーンで実行させて下さい。",
      kColours[level - 1], kColours[level]);
  if (file[0] == '\0') {
    Quit();
    return 0;
  }
  bool ask_switch = std::string(file) == "*";
  if (!Question(ask_switch ? "フルスクリーンに切り換えますか？" : "フルスクリーンに設定し直しますか？")) {
    Quit();
    return 0;
  }
  if (!ask_switch) WriteInt(file, 1);
  shell.full_screen = 1;
  return 1;
}

int EnableIME(int flag) {
  services.ime_flag = flag;
  return platform::os().enable_ime(flag != 0) ? 1 : 0;
}

}  // namespace kuSystem
