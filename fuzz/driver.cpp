// Coverage-guided fuzz driver for the harnesses (each defines LLVMFuzzerTestOneInput), built with
// GCC: the engine is compiled with -fsanitize-coverage=trace-pc, which calls
// __sanitizer_cov_trace_pc at the start of every basic block; the driver folds those calls into
// an edge map, keeps every input that reaches a new edge (or an edge a new number of times) and
// mutates the inputs it keeps. ASan and UBSan stop the process at the first finding; the input
// that caused it is written under the artifact prefix first.
//
//   fuzz_NAME [-runs=N] [-max_total_time=S] [-seed=N] [-max_len=N] [-rss_limit_mb=N]
//             [-timeout=S] [-artifact_prefix=P] CORPUS_DIR... | FILE...
//
// The first directory receives the inputs found; a plain file is run once (to replay a finding).
#include <sanitizer/common_interface_defs.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr std::size_t kMapSize = 1 << 16;
std::uint8_t edge_hits[kMapSize];
std::uintptr_t previous_block = 0;

}  // namespace

// Called by the instrumented code at every basic block: the edge from the previous block to
// this one is counted (the previous address halved, so A -> B and B -> A differ).
extern "C" void __sanitizer_cov_trace_pc() {
  const auto block = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  const std::uintptr_t h = (block ^ (block >> 16)) * 0x9E3779B1u;
  const std::size_t edge = (h ^ previous_block) & (kMapSize - 1);
  if (edge_hits[edge] != 255) ++edge_hits[edge];
  previous_block = h >> 1;
}

namespace {

namespace fs = std::filesystem;
using Input = std::vector<std::uint8_t>;

struct Options {
  long long runs = -1;  // -1: until the time is up
  long long max_total_time = 0;
  unsigned seed = 0;
  std::size_t max_len = 4096;
  long long rss_limit_mb = 2048;
  unsigned timeout = 60;
  std::string artifact_prefix = "./";
  std::vector<std::string> paths;
};

// The input being run, for the death callback and the alarm.
const Input* current = nullptr;
std::string artifact_prefix;

std::string hex_name(const Input& in) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : in) h = (h ^ b) * 1099511628211ull;
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
  return name;
}

void write_file(const std::string& path, const Input& in) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(in.data()), static_cast<std::streamsize>(in.size()));
}

void save_artifact(const char* kind) {
  if (current == nullptr) return;
  const std::string path = artifact_prefix + kind + "-" + hex_name(*current);
  write_file(path, *current);
  std::fprintf(stderr, "==fuzz== %s; the input is in %s\n", kind, path.c_str());
}

void on_death() { save_artifact("crash"); }

void on_alarm(int) {
  save_artifact("timeout");
  std::_Exit(70);
}

// AFL's buckets: an edge counts as new when its hit count reaches a new power-of-two range.
std::uint8_t bucket(std::uint8_t n) {
  if (n <= 3) return n;
  if (n <= 7) return 4;
  if (n <= 15) return 8;
  if (n <= 31) return 16;
  if (n <= 127) return 32;
  return 128;
}

class Fuzzer {
 public:
  explicit Fuzzer(const Options& o) : options_(o), random_(o.seed) {}

  // Runs one input; true when it reached something no earlier input reached.
  bool run(const Input& in) {
    std::memset(edge_hits, 0, sizeof edge_hits);
    previous_block = 0;
    current = &in;
    if (options_.timeout) alarm(options_.timeout);
    LLVMFuzzerTestOneInput(in.data(), in.size());
    if (options_.timeout) alarm(0);
    ++runs_;
    check_memory();
    current = nullptr;
    bool fresh = false;
    for (std::size_t i = 0; i < kMapSize; ++i) {
      // Most of the map stays untouched: skip it eight counters at a time.
      if (i % 8 == 0) {
        std::uint64_t word;
        std::memcpy(&word, edge_hits + i, sizeof word);
        if (word == 0) {
          i += 7;
          continue;
        }
      }
      if (edge_hits[i] == 0) continue;
      const std::uint8_t b = bucket(edge_hits[i]);
      if ((seen_[i] & b) == 0) {
        if (seen_[i] == 0) ++edges_;
        seen_[i] |= b;
        fresh = true;
      }
    }
    return fresh;
  }

  void keep(const Input& in) { corpus_.push_back(in); }
  long long runs() const { return runs_; }
  std::size_t edges() const { return edges_; }
  std::size_t corpus_size() const { return corpus_.size(); }

  Input mutant() {
    Input in = corpus_.empty() ? Input{} : corpus_[pick(corpus_.size())];
    const int steps = 1 + static_cast<int>(pick(8));
    for (int s = 0; s < steps; ++s) mutate(in);
    if (in.size() > options_.max_len) in.resize(options_.max_len);
    return in;
  }

 private:
  std::size_t pick(std::size_t n) { return n ? random_() % n : 0; }

  void check_memory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (options_.rss_limit_mb > 0 && usage.ru_maxrss / 1024 > options_.rss_limit_mb) {
      save_artifact("oom");
      std::fprintf(stderr, "==fuzz== resident memory %ld MB is over the limit of %lld MB\n",
                   usage.ru_maxrss / 1024, options_.rss_limit_mb);
      std::_Exit(71);
    }
  }

  void put_le(Input& in, std::size_t at, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes && at + i < in.size(); ++i) in[at + i] = (v >> (8 * i)) & 0xFF;
  }

  void mutate(Input& in) {
    static const std::uint64_t interesting[] = {0,          1,          2,          0x7F,
                                                0x80,       0xFF,       0x100,      0x7FFF,
                                                0x8000,     0xFFFF,     0x10000,    0x7FFFFFFF,
                                                0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 40,
                                                124,        8192};
    switch (in.empty() ? 4 : pick(10)) {
      case 0:  // flip a bit
        in[pick(in.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
        break;
      case 1:  // any byte
        in[pick(in.size())] = static_cast<std::uint8_t>(random_());
        break;
      case 2:  // a small step up or down
        in[pick(in.size())] += static_cast<std::uint8_t>(static_cast<int>(pick(71)) - 35);
        break;
      case 3:  // an interesting 8-, 16- or 32-bit value
        put_le(in, pick(in.size()), interesting[pick(std::size(interesting))],
               1 << static_cast<int>(pick(3)));
        break;
      case 4: {  // insert random bytes (digits and spaces half the time, for the text readers)
        const std::size_t at = pick(in.size() + 1), n = 1 + pick(16);
        Input bytes(n);
        const bool text = pick(2);
        for (auto& b : bytes)
          b = text ? static_cast<std::uint8_t>(" ,0123456789\n-"[pick(14)])
                   : static_cast<std::uint8_t>(random_());
        in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
        break;
      }
      case 5: {  // erase a range
        const std::size_t at = pick(in.size()), n = 1 + pick(std::min<std::size_t>(in.size() - at, 64));
        in.erase(in.begin() + static_cast<std::ptrdiff_t>(at),
                 in.begin() + static_cast<std::ptrdiff_t>(at + n));
        break;
      }
      case 6: {  // repeat a range
        const std::size_t at = pick(in.size()), n = 1 + pick(std::min<std::size_t>(in.size() - at, 64));
        Input piece(in.begin() + static_cast<std::ptrdiff_t>(at),
                    in.begin() + static_cast<std::ptrdiff_t>(at + n));
        in.insert(in.begin() + static_cast<std::ptrdiff_t>(pick(in.size() + 1)), piece.begin(),
                  piece.end());
        break;
      }
      case 7: {  // overwrite with a piece of another input
        if (corpus_.empty()) break;
        const Input& other = corpus_[pick(corpus_.size())];
        if (other.empty()) break;
        const std::size_t from = pick(other.size()), n = 1 + pick(std::min<std::size_t>(other.size() - from, 64));
        const std::size_t at = pick(in.size());
        for (std::size_t i = 0; i < n && at + i < in.size(); ++i) in[at + i] = other[from + i];
        break;
      }
      case 8: {  // cut the input short
        in.resize(pick(in.size() + 1));
        break;
      }
      default: {  // a random multi-byte value
        put_le(in, pick(in.size()), random_() | std::uint64_t{random_()} << 32,
               1 << static_cast<int>(pick(3)));
        break;
      }
    }
  }

  Options options_;
  std::mt19937 random_;
  std::uint8_t seen_[kMapSize] = {};
  std::vector<Input> corpus_;
  long long runs_ = 0;
  std::size_t edges_ = 0;
};

Input read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Input((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

bool parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* name, std::string* out) {
      const std::string prefix = std::string("-") + name + "=";
      if (a.rfind(prefix, 0) != 0) return false;
      *out = a.substr(prefix.size());
      return true;
    };
    std::string v;
    if (value("runs", &v)) o->runs = std::stoll(v);
    else if (value("max_total_time", &v)) o->max_total_time = std::stoll(v);
    else if (value("seed", &v)) o->seed = static_cast<unsigned>(std::stoul(v));
    else if (value("max_len", &v)) o->max_len = std::stoul(v);
    else if (value("rss_limit_mb", &v)) o->rss_limit_mb = std::stoll(v);
    else if (value("timeout", &v)) o->timeout = static_cast<unsigned>(std::stoul(v));
    else if (value("artifact_prefix", &v)) o->artifact_prefix = v;
    else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return false;
    } else {
      o->paths.push_back(a);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, &options)) return 2;
  if (options.seed == 0) options.seed = static_cast<unsigned>(std::random_device{}());
  artifact_prefix = options.artifact_prefix;
  __sanitizer_set_death_callback(on_death);
  std::signal(SIGALRM, on_alarm);

  Fuzzer fuzzer(options);
  // (No <chrono>: its literals do not survive the engine's Shift-JIS execution charset.)
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
  };
  const double start = now();
  auto seconds = [&] { return now() - start; };

  // Plain files: each run once.
  std::vector<std::string> dirs;
  for (const std::string& p : options.paths) {
    if (fs::is_directory(p)) {
      dirs.push_back(p);
      continue;
    }
    const Input in = read_file(p);
    fuzzer.run(in);
    std::fprintf(stderr, "Ran %s (%zu bytes)\n", p.c_str(), in.size());
  }
  if (dirs.empty()) return 0;

  // Every input already in the corpus directories, in name order.
  std::vector<fs::path> files;
  for (const std::string& d : dirs)
    for (const auto& e : fs::directory_iterator(d))
      if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    Input in = read_file(f);
    if (in.size() > options.max_len) in.resize(options.max_len);
    if (fuzzer.run(in) || fuzzer.corpus_size() == 0) fuzzer.keep(in);
  }
  std::fprintf(stderr, "#%lld\tINITED cov: %zu corp: %zu seed: %u\n", fuzzer.runs(),
               fuzzer.edges(), fuzzer.corpus_size(), options.seed);

  long long next_report = 1024;
  while (true) {
    if (options.runs >= 0 && fuzzer.runs() >= options.runs) break;
    if (options.max_total_time > 0 && seconds() >= static_cast<double>(options.max_total_time))
      break;
    if (options.runs < 0 && options.max_total_time <= 0) break;
    const Input in = fuzzer.mutant();
    if (fuzzer.run(in)) {
      fuzzer.keep(in);
      write_file(dirs.front() + "/" + hex_name(in), in);
    }
    if (fuzzer.runs() >= next_report) {
      std::fprintf(stderr, "#%lld\tcov: %zu corp: %zu exec/s: %.0f\n", fuzzer.runs(),
                   fuzzer.edges(), fuzzer.corpus_size(), fuzzer.runs() / std::max(seconds(), 1e-3));
      next_report *= 2;
    }
  }
  std::fprintf(stderr, "Done %lld runs in %.0f second(s); cov: %zu corp: %zu\n", fuzzer.runs(),
               seconds(), fuzzer.edges(), fuzzer.corpus_size());
  return 0;
}
