#if defined(__EMSCRIPTEN__)

#include "platform/backend/web/web_text.hpp"

#include <emscripten.h>

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/services/web/browser_text.hpp"

// clang-format off
// Lays the text out and draws it; the size goes to `size` (width, height) and the RGBA bytes to
// Module["tolvaneBytes"]. Breaks fall after spaces and around each Chinese or Japanese character;
// where a line has none, it breaks before the character that overflows.
EM_JS(void, tolvane_text_draw, (const char* text, int textBytes, const char* family, int familyBytes,
                                int pixelSize, int wrapWidth, int column, int outline, int* size), {
    HEAP32[size >> 2] = 0;
    HEAP32[(size >> 2) + 1] = 0;
    let canvas = Module["tolvaneTextCanvas"];
    if (!canvas) {
        canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(1, 1) : document.createElement("canvas");
        Module["tolvaneTextCanvas"] = canvas;
    }
    const ctx = canvas.getContext("2d", {willReadFrequently: true});
    if (!ctx) return;
    const font = pixelSize + "px " + UTF8ToString(family, familyBytes);
    ctx.font = font;
    const probe = ctx.measureText("Mg" + String.fromCodePoint(0x56FD));
    const ascent = Math.ceil(probe.fontBoundingBoxAscent || pixelSize * 0.95);
    const descent = Math.ceil(probe.fontBoundingBoxDescent || pixelSize * 0.25);
    const lineHeight = ascent + descent;
    const breaksAround = (c) => {
        const code = c.codePointAt(0);
        return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
               (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF) ||
               (code >= 0x20000 && code <= 0x3FFFF);
    };
    const width = (s) => ctx.measureText(s).width;
    const lines = [];
    // Line breaks by their codes: a backslash escape here would not survive the metadata of the build.
    const lf = String.fromCharCode(10);
    const cr = String.fromCharCode(13);
    for (const paragraph of UTF8ToString(text, textBytes).split(cr + lf).join(lf).split(cr).join(lf).split(lf)) {
        const chars = Array.from(paragraph);
        if (wrapWidth <= 0 || width(paragraph) <= wrapWidth) {
            lines.push(paragraph);
            continue;
        }
        let line = "";
        let lastBreak = -1;  // where `line` may be cut: its length in characters there
        let lineChars = [];
        for (const c of chars) {
            const candidate = line + c;
            if (lineChars.length > 0 && c !== " " && width(candidate) > wrapWidth) {
                let cut = lastBreak > 0 ? lastBreak : lineChars.length;
                if (breaksAround(c) && lastBreak <= 0) cut = lineChars.length;
                lines.push(lineChars.slice(0, cut).join("").trimEnd());
                lineChars = lineChars.slice(cut);
                while (lineChars.length > 0 && lineChars[0] === " ") lineChars.shift();
                lastBreak = -1;
                for (let i = 0; i < lineChars.length; ++i) {
                    if (lineChars[i] === " " || breaksAround(lineChars[i])) lastBreak = i + 1;
                }
            }
            if (breaksAround(c) && lineChars.length > 0) lastBreak = lineChars.length;
            lineChars.push(c);
            if (c === " " || breaksAround(c)) lastBreak = lineChars.length;
            line = lineChars.join("");
        }
        lines.push(line.trimEnd());
    }
    const widths = lines.map(width);
    const inner = Math.ceil(Math.max(1, ...widths));
    const w = inner + 2 * outline;
    const h = lineHeight * lines.length + 2 * outline;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return;
    canvas.width = w;
    canvas.height = h;
    ctx.font = font;  // resizing the canvas resets its state
    ctx.clearRect(0, 0, w, h);
    ctx.fillStyle = "#ffffff";
    ctx.strokeStyle = "#ffffff";
    ctx.lineWidth = 2 * outline;
    ctx.lineJoin = "round";
    ctx.textBaseline = "alphabetic";
    ctx.textAlign = "left";
    lines.forEach((line, i) => {
        const x = outline + (column === 1 ? (inner - widths[i]) / 2 : column === 2 ? inner - widths[i] : 0);
        const y = outline + i * lineHeight + ascent;
        // The rim: each glyph grown by `outline` all round, as the outline of the desktop font does.
        if (outline > 0) ctx.strokeText(line, x, y);
        ctx.fillText(line, x, y);
    });
    const pixels = ctx.getImageData(0, 0, w, h).data;
    Module["tolvaneBytes"] = new Uint8Array(pixels.buffer, pixels.byteOffset, pixels.length);
    HEAP32[size >> 2] = w;
    HEAP32[(size >> 2) + 1] = h;
});
// clang-format on

namespace platform {
namespace {

bool IsFontFileName(std::string_view name) {
    const auto ends = [name](std::string_view suffix) {
        return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    };
    return ends(".ttf") || ends(".otf") || ends(".ttc") || ends(".TTF") || ends(".OTF") || ends(".TTC");
}

}  // namespace

TextPixels DrawTextPixels(const std::string& text, const std::string& family, int pixelSize, int wrapWidth,
                          TextAlignment alignment, int outline) {
    int size[2] = {0, 0};
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    tolvane_text_draw(text.data(), static_cast<int>(text.size()), family.data(),
                      static_cast<int>(family.size()), pixelSize, wrapWidth, column, std::max(outline, 0),
                      size);
    TextPixels pixels;
    if (size[0] <= 0 || size[1] <= 0) return pixels;
    pixels.rgba = browser::TakeBytes();
    if (pixels.rgba.size() != static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]) * 4) {
        pixels.rgba.clear();
        return pixels;
    }
    pixels.width = size[0];
    pixels.height = size[1];
    return pixels;
}

std::unique_ptr<WebTextCache> WebTextCache::Create(const GlApi& gl, std::string&) {
    std::unique_ptr<WebTextCache> cache(new WebTextCache(gl));
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &cache->maxTextureSize_);
    return cache;
}

const std::string& WebTextCache::FamiliesFor(std::string_view font) {
    if (auto it = families_.find(font); it != families_.end()) return it->second;
    std::string families(kDefaultFamilies);
    if (IsFontFileName(font)) {
        Log::Write("Text: the font \"" + std::string(font) +
                   "\" is a file, which the browser build does not load; the default font is used");
    } else if (!font.empty()) {
        // A family name inside CSS quotes: quotes and backslashes in it would end them.
        std::string name;
        for (const char c : font) {
            if (c != '"' && c != '\\' && c != '\n' && c != '\r') name += c;
        }
        families = "\"" + name + "\", " + families;
    }
    return families_.emplace(std::string(font), std::move(families)).first->second;
}

void WebTextCache::Draw(Entry& entry) {
    entry.drawable = false;
    const TextPixels pixels = DrawTextPixels(entry.text, FamiliesFor(entry.font), entry.pixelSize,
                                             entry.wrapWidth, entry.alignment, entry.outline);
    if (pixels.rgba.empty()) {
        Log::Write("Text: a string could not be drawn");
        return;
    }
    if (pixels.width > maxTextureSize_ || pixels.height > maxTextureSize_) {
        Log::Write("Text: a string of " + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
                   " pixels is too large to draw");
        return;
    }
    if (entry.image.texture == 0) gl_.GenTextures(1, &entry.image.texture);
    gl_.BindTexture(GL_TEXTURE_2D, entry.image.texture);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pixels.rgba.data());
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.image.width = pixels.width;
    entry.image.height = pixels.height;
    entry.drawable = true;
}

}  // namespace platform

#endif
