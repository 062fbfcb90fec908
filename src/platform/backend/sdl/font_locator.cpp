#include "platform/backend/sdl/font_locator.hpp"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform {
namespace {

constexpr FcChar32 kChineseSample = 0x4E2D;  // 中

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

std::optional<FontFile> FileOf(const FcPattern* pattern) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return std::nullopt;
    int index = 0;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    return FontFile{reinterpret_cast<const char*>(file), index};
}

bool CoversChinese(const FcPattern* pattern) {
    FcCharSet* chars = nullptr;
    return FcPatternGetCharSet(pattern, FC_CHARSET, 0, &chars) == FcResultMatch && chars != nullptr &&
           FcCharSetHasChar(chars, kChineseSample) != 0;
}

bool FamilyIs(const FcPattern* pattern, std::string_view family) {
    const std::string wanted(family);
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (name != nullptr &&
            FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(wanted.c_str())) == 0)
            return true;
    }
    return false;
}

// fontconfig's best match for a family name (always some font, perhaps another family).
Pattern Match(FcConfig* config, std::string_view family) {
    Pattern pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    const std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(config, pattern.get(), &result));
}

}  // namespace

std::optional<FontFile> FontLocator::FindFamily(std::string_view family) {
    // A private configuration, so nothing here touches fontconfig's process-wide state.
    Config config(FcInitLoadConfigAndFonts());
    if (!config) return std::nullopt;
    const Pattern match = Match(config.get(), family);
    if (!match || !FamilyIs(match.get(), family)) return std::nullopt;
    return FileOf(match.get());
}

std::optional<FontFile> FontLocator::FindDefault() {
    Config config(FcInitLoadConfigAndFonts());
    if (!config) return std::nullopt;
    if (const Pattern match = Match(config.get(), "WenQuanYi Micro Hei");
        match && CoversChinese(match.get())) {
        if (auto file = FileOf(match.get())) return file;
    }
    // Any font with Chinese coverage: ask for the language and take the first that has the glyphs.
    Pattern pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(pattern.get(), FC_LANG, languages);
    FcLangSetDestroy(languages);
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_CHARSET, FC_FAMILY, static_cast<char*>(nullptr)));
    const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontList(config.get(), pattern.get(), objects.get()));
    if (!fonts) return std::nullopt;
    for (int i = 0; i < fonts->nfont; ++i) {
        if (CoversChinese(fonts->fonts[i])) {
            if (auto file = FileOf(fonts->fonts[i])) return file;
        }
    }
    return std::nullopt;
}

}  // namespace platform
