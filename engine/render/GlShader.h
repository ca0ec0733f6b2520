// GlShader: one linked GL program built from shader bodies. The right #version line (GL
// 3.3 core or GLSL ES 3.00) is put in front at build time, so each body is written once in
// the subset both languages share. Renderer-internal.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Math.h"

namespace hx {

class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // Compiles and links; errors are logged with the shader's name. False on failure.
  // `defines` go after the version line ("#define X 1\n" lines) to make variants.
  bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody,
             const std::string& defines = {});
  // Hands a program's compile and link to the driver without waiting for them; a Build of
  // the same bodies and defines in this context takes it and only waits for what is left.
  // The bodies must be static texts (their addresses name them).
  static void Prepare(const char* vertexBody, const char* fragmentBody, const std::string& defines = {});
  // Deletes the prepared programs no Build took; how many there were.
  static int DropPrepared();
  static int PreparedCount();
  // Prepared programs a Build took, since the program started.
  static int PreparedTaken() { return preparedTaken_; }
  void Release();
  // Drops the program's name without deleting it: its context is gone.
  void Forget() {
    program_ = 0;
    tried_ = false;
  }
  bool ok() const { return program_ != 0; }
  // Whether Build ran since the last Forget (whatever came of it).
  bool tried() const { return tried_; }
  void Use() const;
  // Uniform location, -1 when the program has none of that name (optimised away).
  int Uniform(const char* name) const;
  // The version line both bodies get.
  static std::string Prefix();
  // Lets the driver free its compiler's state (a GLSL front end keeps its built-in function
  // library, megabytes, from the first compile on) once programs were built since the last
  // call; a later Build brings it back. Call between frames, not between two Builds: making
  // the library again costs milliseconds.
  static void ReleaseCompiler();

 private:
  // A prepared program of these bodies and defines becomes this one; false when none is.
  bool TakePrepared(const std::string& name, const char* vertexBody, const char* fragmentBody,
                    const std::string& defines, bool& ok);

  static inline bool compiledSinceRelease_ = false;
  static inline int preparedTaken_ = 0;
  uint32_t program_ = 0;
  bool tried_ = false;
};

}  // namespace hx
