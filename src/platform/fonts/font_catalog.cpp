// Installed faces and face matching over fontconfig.
#include "platform/fonts/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <future>
#include <system_error>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "platform/sjis.h"

namespace platform {
namespace {

// The catalog keeps a fontconfig configuration of its own rather than the library's global one,
// so that everything fontconfig allocates for it is given back with it.
// Its loading (files parsed, caches read: tens of milliseconds) may run on a thread of its own
// while the program starts; the first use waits for it.
struct Config {
  FcConfig* handle = nullptr;
  std::future<FcConfig*> pending;
  FcConfig* get() {
    if (pending.valid()) handle = pending.get();
    return handle;
  }
  ~Config() {
    get();
    if (handle) FcConfigDestroy(handle);
  }
};

struct CatalogState {
  std::optional<std::vector<InstalledFace>> faces;
  std::map<std::tuple<std::string, int, int, bool>, FaceFile> matches;
  std::unique_ptr<Config> config;
};

CatalogState& catalog() {
  static CatalogState state;
  return state;
}

FcConfig* config() {
  CatalogState& state = catalog();
  if (!state.config) {
    state.config = std::make_unique<Config>();
    state.config->handle = FcInitLoadConfigAndFonts();
  }
  return state.config->get();
}

std::vector<InstalledFace> list_faces() {
  std::vector<InstalledFace> faces;
  FcConfig* fc = config();
  if (!fc) return faces;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_LANG, FC_SYMBOL, nullptr);
  FcFontSet* set = FcFontList(fc, pattern, objects);
  std::map<std::string, InstalledFace> by_name;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FaceKind kind = FaceKind::Other;
    FcBool symbol = FcFalse;
    FcLangSet* langs = nullptr;
    if (FcPatternGetBool(font, FC_SYMBOL, 0, &symbol) == FcResultMatch && symbol) {
      kind = FaceKind::Symbol;
    } else if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
               FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual) {
      kind = FaceKind::Japanese;
    }
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
      std::string name;
      if (!utf8_to_sjis_exact(reinterpret_cast<const char*>(family), &name) || name.empty()) continue;
      InstalledFace& face = by_name[name];
      face.name = name;
      // One font file of a family that covers Japanese makes the whole family a Japanese face.
      if (face.kind != FaceKind::Japanese) face.kind = kind;
    }
  }
  for (auto& [name, face] : by_name) {
    face.charset = face.kind == FaceKind::Japanese ? kCharsetShiftJis
                   : face.kind == FaceKind::Symbol ? kCharsetSymbol
                                                   : kCharsetAnsi;
    faces.push_back(face);
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return faces;
}

FaceFile find_face(std::string_view sjis_name, std::uint8_t charset, int weight, bool italic) {
  FaceFile result;
  FcConfig* fc = config();
  if (!fc) return result;
  std::string family;
  if (sjis_name == "標準明朝") family = "IPAMincho";
  else if (sjis_name == "標準ゴシック") family = "IPAGothic";
  else family = sjis_to_utf8(sjis_name);

  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Asks for Japanese coverage, so that a substitute for a missing family tends to have the needed
  // characters.
  if (charset == kCharsetShiftJis) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  // Converts to fontconfig's own scale, where 400 becomes 80 and 700 becomes 200.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions first: the configuration's rules, then defaults for
  // what is still unset.
  FcConfigSubstitute(fc, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res = FcResultNoMatch;
  // Answers the closest font, not necessarily the family asked for, so an unknown name usually
  // still gets a face.
  FcPattern* match = FcFontMatch(fc, pattern, &res);
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // Copies the path, because the string belongs to `match` and dies with it below.
      result.path = reinterpret_cast<const char*>(file);
      result.found = true;
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    result.index = index;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return result;
}

}  // namespace

const std::vector<InstalledFace>& installed_faces() {
  CatalogState& state = catalog();
  // The list is computed once; the returned reference holds until reset_font_catalog.
  if (!state.faces) state.faces = list_faces();
  return *state.faces;
}

FaceFile match_face(std::string_view sjis_name, std::uint8_t charset, int weight, bool italic) {
  CatalogState& state = catalog();
  // Weights only matter to the match as normal or bold, so nearby weights share an answer.
  int bucket = weight >= 600 ? 700 : 400;
  auto key = std::make_tuple(std::string(sjis_name), static_cast<int>(charset), bucket, italic);
  auto it = state.matches.find(key);
  if (it != state.matches.end()) return it->second;
  FaceFile file = find_face(sjis_name, charset, bucket, italic);
  // A request that found nothing is stored as well, so it is not searched again before a reset.
  state.matches.emplace(key, file);
  return file;
}

void preload_font_catalog() {
  CatalogState& state = catalog();
  if (state.config) return;
  auto config = std::make_unique<Config>();
  try {
    config->pending = std::async(std::launch::async, [] { return FcInitLoadConfigAndFonts(); });
  } catch (const std::system_error&) {
    return;  // no thread to spare: the first use loads it
  }
  state.config = std::move(config);
}

void reset_font_catalog() {
  // Replacing the state destroys the old Config, which frees the fontconfig configuration;
  // FaceFile copies already handed out stay valid.
  catalog() = CatalogState{};
}

}  // namespace platform
