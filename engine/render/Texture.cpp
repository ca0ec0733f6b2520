// Texture storage and its lazy GL upload. Pixels stay top row first on the CPU (the order
// image files and UI code think in); the upload flips them into GL's bottom-up order so a
// texture coordinate (0,0) is the bottom-left of the picture. A run with one window for its
// whole life lets the CPU copy go once the GL one exists (a texture from a file can be read
// again should a new context need it). Files are decoded at their first draw, not at load.
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <cstring>

#include "engine/core/AllocCounter.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/render/GlSampling.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/MipChain.h"
#include "engine/render/RenderContext.h"

namespace hx {

namespace {

void FlipRows(std::vector<uint8_t>& rgba, int width, int height, int channels = 4) {
  const size_t row = size_t(width) * size_t(channels);
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + size_t(y) * row;
    uint8_t* b = rgba.data() + size_t(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

// The picture of an image file, through the one decoder; false with the reason in `why`.
bool DecodeFile(const std::string& filePath, DecodedImage& image, std::string& why) {
  std::string bytes;
  if (!ReadFileBytes(filePath, bytes)) {
    why = "no such file";
    return false;
  }
  return DecodeImage(bytes.data(), bytes.size(), image, why);
}

}  // namespace

void Texture::UploadLevels(const uint8_t* bottomUp) {
  const GLint internal = channels_ == 1 ? GL_R8 : GL_RGBA8;
  const GLenum format = channels_ == 1 ? GL_RED : GL_RGBA;
  {
    AllocCounter::InDriver gl;  // the driver's own storage for the texels
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width_, height_, 0, format, GL_UNSIGNED_BYTE, bottomUp);
  }
  if (!mipmapped()) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return;
  }
  std::vector<uint8_t> tail(MipTailBytes(width_, height_, channels_));
  const uint8_t* src = bottomUp;
  uint8_t* dst = tail.data();
  int w = width_, h = height_, level = 0;
  while (w > 1 || h > 1) {
    HalveTexels(src, w, h, channels_, dst);
    const MipSize n = NextMipSize(w, h);
    {
      AllocCounter::InDriver gl;
      glTexImage2D(GL_TEXTURE_2D, ++level, internal, n.width, n.height, 0, format, GL_UNSIGNED_BYTE, dst);
    }
    src = dst;
    dst += size_t(n.width) * size_t(n.height) * size_t(channels_);
    w = n.width;
    h = n.height;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}

std::shared_ptr<Texture> Texture::Load(const std::string& filePath) {
  std::string bytes, why = "no such file";
  std::shared_ptr<Texture> t;
  if (ReadFileBytes(filePath, bytes)) t = FromEncoded(std::move(bytes), why);
  if (!t) {
    LogError("Texture: cannot read image " + filePath + ": " + why);
    return nullptr;
  }
  t->path_ = filePath;
  return t;
}

std::shared_ptr<Texture> Texture::FromEncoded(std::string bytes, std::string& why) {
  int width = 0, height = 0;
  if (!ReadImageSize(bytes.data(), bytes.size(), width, height, why)) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->encoded_ = std::move(bytes);
  return t;
}

void Texture::Decode() const {
  if (encoded_.empty()) return;
  DecodedImage image;
  std::string why;
  const bool ok = DecodeImage(encoded_.data(), encoded_.size(), image, why);
  std::string().swap(encoded_);
  if (ok && image.width == width_ && image.height == height_) {
    pixels_ = std::move(image.rgba);
    return;
  }
  unreadable_ = true;
  if (ok)
    why = "its pixels are not the " + std::to_string(width_) + "x" + std::to_string(height_) + " its header claims";
  LogError("Texture: cannot decode image" + (path_.empty() ? std::string() : " " + path_) + ": " + why +
           "; drawing it blank");
}

const std::vector<uint8_t>& Texture::pixels() const {
  Decode();
  return pixels_;
}

void Texture::DropPixelsAfterUpload(bool drop) { dropAfterUpload_ = drop; }

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba, bool bottomUp) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    LogError("Texture: pixel data does not match " + std::to_string(width) + "x" + std::to_string(height) +
             "; using a 1x1 white texture");
    width = height = 1;
    rgba.assign(4, 255);
    bottomUp = false;
  }
  if (bottomUp) FlipRows(rgba, width, height);
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->pixels_ = std::move(rgba);
  return t;
}

std::shared_ptr<Texture> Texture::FromAlpha(int width, int height, std::vector<uint8_t> alpha) {
  if (width <= 0 || height <= 0 || alpha.size() != size_t(width) * size_t(height)) {
    LogError("Texture: coverage data does not match " + std::to_string(width) + "x" + std::to_string(height) +
             "; using a 1x1 white texture");
    return FromPixels(1, 1, {255, 255, 255, 255});
  }
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->channels_ = 1;
  t->pixels_ = std::move(alpha);
  return t;
}

std::shared_ptr<Texture> Texture::WrapGl(uint32_t glName, int width, int height) {
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->gl_ = glName;
  t->owned_ = false;
  t->dirty_ = false;
  t->generation_ = RenderContext::generation();
  return t;
}

Texture::~Texture() {
  if (owned_ && gl_ && RenderContext::available() && generation_ == RenderContext::generation()) {
    GLuint name = gl_;
    glDeleteTextures(1, &name);
  }
}

void Texture::Update(const std::vector<uint8_t>& rgba) {
  if (rgba.size() != size_t(width_) * size_t(height_) * size_t(channels_)) {
    LogError("Texture: update of " + std::to_string(rgba.size()) + " bytes does not match the " +
             std::to_string(width_) + "x" + std::to_string(height_) + " texture; ignored");
    return;
  }
  std::string().swap(encoded_);
  pixels_ = rgba;
  dirty_ = true;
}

uint32_t Texture::GlName() {
  if (!RenderContext::available()) return 0;
  if (!owned_) return generation_ == RenderContext::generation() ? gl_ : 0;
  if (generation_ != RenderContext::generation()) {
    gl_ = 0;  // made in a context that is gone
    dirty_ = true;
  }
  if (gl_ && !dirty_ && appliedSmooth_ == smooth_) return gl_;
  const bool made = !gl_;
  if (made) {
    GLuint name = 0;
    glGenTextures(1, &name);
    gl_ = name;
    generation_ = RenderContext::generation();
  }
  glBindTexture(GL_TEXTURE_2D, gl_);
  if (made && kMasksSampleWhite && channels_ == 1) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  }
  Decode();
  const size_t bytes = size_t(width_) * size_t(height_) * size_t(channels_);
  // Levels below the first come from the CPU pixels: turning smoothing on later uploads them
  // again where they can still be had.
  if (mipmapped() && !appliedSmooth_ && (pixels_.size() == bytes || !path_.empty())) dirty_ = true;
  bool levelsMade = false;
  if (dirty_) {
    if (pixels_.size() != bytes && !path_.empty()) {  // dropped after an upload to a context now gone
      DecodedImage image;
      std::string why;
      if (DecodeFile(path_, image, why) && image.rgba.size() == bytes) pixels_ = std::move(image.rgba);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (pixels_.size() != bytes) {
      // An unreadable file said so when it was decoded.
      if (!unreadable_) LogError("Texture: its pixels were let go after an earlier upload; drawing it blank");
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else if (dropAfterUpload_) {
      FlipRows(pixels_, width_, height_, channels_);
      UploadLevels(pixels_.data());
      levelsMade = true;
      std::vector<uint8_t>().swap(pixels_);
    } else {
      std::vector<uint8_t> bottomUp = pixels_;
      FlipRows(bottomUp, width_, height_, channels_);
      UploadLevels(bottomUp.data());
      levelsMade = true;
    }
    dirty_ = false;
  }
  if (mipmapped()) {
    if (!levelsMade) glGenerateMipmap(GL_TEXTURE_2D);  // no CPU pixels left to halve
    gl::SampleClamped(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
  } else if (smooth_) {
    gl::SampleClamped(GL_LINEAR, GL_LINEAR);
  } else {
    gl::SampleClamped(GL_NEAREST, GL_NEAREST);
  }
  appliedSmooth_ = smooth_;
  return gl_;
}

}  // namespace hx
