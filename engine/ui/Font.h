#pragma once
// The shipped fonts, opened once per style and pixel size, and text rasterised into alpha
// masks. Labels keep the result as textures, so a label is rasterised again only when its
// text or look changes.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class FontStyle : uint8_t { Regular, Bold };
enum class TextAlign : uint8_t { Left, Centre, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

// A coverage mask, row 0 at the top.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

class FontCache {
  public:
    // Fonts are read from `<assetDir>/fonts/` (the runtime's RuntimeConfig::assetDir).
    explicit FontCache(std::string assetDir = "assets");
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font file of a style, under the asset folder.
    [[nodiscard]] std::string pathFor(FontStyle style) const;

    // Rasterises `text` at `pixelSize`. Lines break at '\n' and, with a positive
    // `wrapWidth` (pixels), where a line would grow wider; `align` places the lines of a
    // multi-line text. False (and an empty bitmap) for empty text or a missing font.
    bool rasterize(FontStyle style, int pixelSize, std::string_view text, int wrapWidth,
                   TextAlign align, TextBitmap& out);

  private:
    void* font(FontStyle style, int pixelSize);

    std::string assetDir_;
    bool ready_ = false;
    bool warned_ = false;
    std::map<std::pair<int, int>, void*> fonts_;
    std::string scratch_;
};

}  // namespace engine
