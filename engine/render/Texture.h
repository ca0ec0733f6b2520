// Texture: an RGBA image the renderer can sample, or a one-channel coverage mask (a font's
// glyphs) that samples as white with that coverage as alpha, at a quarter of the memory. Pixels are kept on the CPU
// until a GL context exists, so content loads the same headless as in a window; the GL upload happens lazily on first
// draw. An image file is only checked and sized when it loads and decoded when it is first drawn (or its pixels are
// asked for): a pool of pictures of which one shows costs its compressed bytes, not every picture's pixels, and a
// headless run never decodes at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hx {

class Texture {
 public:
  // PNG (or any stb_image format) from a file; nullptr and one error line when unreadable.
  static std::shared_ptr<Texture> Load(const std::string& filePath);
  // From 8-bit RGBA pixels, rows bottom to top (GL order) when bottomUp, else top to bottom.
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba, bool bottomUp = false);
  // From the bytes of an image file, decoded on first use; nullptr with `why` when the header
  // is not an image's (or claims more than kMaxImageSide a side).
  static std::shared_ptr<Texture> FromEncoded(std::string bytes, std::string& why);
  // From one byte of coverage a pixel, top row first: white, the coverage its alpha.
  static std::shared_ptr<Texture> FromAlpha(int width, int height, std::vector<uint8_t> alpha);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Top row first, RGBA (one byte a pixel when alphaOnly), decoding an image file not yet
  // decoded; empty once uploaded when pixels are dropped after upload, or when the file's
  // body turns out unreadable.
  const std::vector<uint8_t>& pixels() const;
  // An image file's bytes are held, not yet decoded.
  bool encoded() const { return !encoded_.empty(); }
  // A coverage mask: GL holds one red channel, which the 2D pass reads as alpha.
  bool alphaOnly() const { return channels_ == 1; }
  // Whether a coverage mask samples as white with its coverage as alpha (a texture swizzle),
  // so the 2D pass draws it with the program of every other sprite. WebGL has no swizzles:
  // there the pass keeps a program of its own for masks.
#ifdef __EMSCRIPTEN__
  static constexpr bool kMasksSampleWhite = false;
#else
  static constexpr bool kMasksSampleWhite = true;
#endif
  // For a run with one GL context for its whole life (the game's window): each texture's
  // CPU copy is let go once it is uploaded. Off by default (tests open many contexts).
  static void DropPixelsAfterUpload(bool drop);
  // Replaces the pixels (same size and kind); the GPU copy is refreshed on the next draw.
  void Update(const std::vector<uint8_t>& rgba);
  // Linear filtering with mipmaps (default) or nearest.
  void SetSmooth(bool smooth) { smooth_ = smooth; }
  bool smooth() const { return smooth_; }
  // Whether GL samples it through mip levels: smooth, made here (not a render target's) and
  // not a coverage mask. A mask is a font's glyphs, which are drawn from at most a fifth
  // larger than they show (Font's size buckets): linear filtering of the one level serves,
  // and levels below it would only add a third to its memory.
  bool mipmapped() const { return smooth_ && owned_ && channels_ != 1; }

  // The GL texture name, uploading first if needed; 0 without a GL context. Renderer use.
  uint32_t GlName();
  // For textures that a render target owns: wraps an existing GL texture.
  static std::shared_ptr<Texture> WrapGl(uint32_t glName, int width, int height);

 private:
  friend class RenderTarget;  // points its wrapped texture at the GL name it creates
  Texture() = default;
  // Level 0 from `bottomUp`, then the levels below it when smooth (bound texture).
  void UploadLevels(const uint8_t* bottomUp);
  // Turns held file bytes into pixels (once; an error line when the body cannot be read).
  void Decode() const;
  int width_ = 0;
  int height_ = 0;
  int channels_ = 4;
  mutable std::vector<uint8_t> pixels_;
  mutable std::string encoded_;      // an image file's bytes until decoded
  mutable bool unreadable_ = false;  // the bytes' body did not decode
  uint32_t gl_ = 0;
  bool dirty_ = true;
  bool owned_ = true;
  bool smooth_ = true;
  bool appliedSmooth_ = false;
  uint32_t generation_ = 0;  // RenderContext generation gl_ was made in
  std::string path_;         // the file it was read from, if any
  static inline bool dropAfterUpload_ = false;
};

}  // namespace hx
