// Shader compilation with readable error lines, and programs started early: a browser
// compiles in another process, so what is handed over before the scene loads is ready by the
// first frame instead of being waited for there.
#include "engine/render/GlShader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/core/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"

namespace hx {

namespace {

// Hands the source to the driver without waiting for the result.
GLuint StartCompile(GLenum kind, const char* body, const std::string& defines) {
  std::string source = GlShader::Prefix() + defines + body;
  AllocCounter::InDriver gl;  // compiling is the driver's work, and so are its allocations
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return s;
}

// Waits for the compile; a failure is logged with the driver's lines.
bool Compiled(GLuint s, GLenum kind, const std::string& name) {
  GLint ok = 0;
  {
    AllocCounter::InDriver gl;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  }
  if (ok) return true;
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(size_t(len > 0 ? len : 1) + 1, 0);
  glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
  LogError("Renderer: shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
           " does not compile: " + log.data());
  return false;
}

// Whether the program linked; a failure is logged with the driver's lines.
bool Linked(GLuint program, const std::string& name) {
  GLint ok = 0;
  {
    AllocCounter::InDriver gl;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
  }
  if (ok) return true;
  std::vector<char> log(2048, 0);
  glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
  LogError("Renderer: shader " + name + " does not link: " + log.data());
  return false;
}

// A linked program needs its shaders no more. Detached, a deleted shader goes at once with
// its compiled form (which a software driver otherwise keeps beside the program's own for
// as long as the program lives); merely deleted while attached, it would stay.
void LetShadersGo(GLuint program, GLuint vs, GLuint fs) {
  AllocCounter::InDriver gl;
  glDetachShader(program, vs);
  glDetachShader(program, fs);
}

GLuint Compile(GLenum kind, const std::string& name, const char* body, const std::string& defines) {
  GLuint s = StartCompile(kind, body, defines);
  if (Compiled(s, kind, name)) return s;
  glDeleteShader(s);
  return 0;
}

// Programs handed to the driver by Prepare, not yet taken by a Build. The bodies are the
// renderer's static texts, so their addresses name them.
struct Prepared {
  const char* vertexBody;
  const char* fragmentBody;
  std::string defines;
  uint32_t generation;
  GLuint vs, fs, program;
  // This program, started in the current context.
  bool Is(const char* vertex, const char* fragment, const std::string& defs) const {
    return vertexBody == vertex && fragmentBody == fragment && defines == defs &&
           generation == RenderContext::generation();
  }
};
std::vector<Prepared>& PreparedPrograms() {
  static std::vector<Prepared> list;
  return list;
}

}  // namespace

std::string GlShader::Prefix() {
  return RenderContext::gles() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                               : "#version 330 core\n";
}

GlShader::~GlShader() { Release(); }

void GlShader::Release() {
  if (program_ && RenderContext::available()) glDeleteProgram(program_);
  program_ = 0;
}

void GlShader::Prepare(const char* vertexBody, const char* fragmentBody, const std::string& defines) {
  if (!RenderContext::available()) return;
  for (const Prepared& p : PreparedPrograms())
    if (p.Is(vertexBody, fragmentBody, defines)) return;
  compiledSinceRelease_ = true;
  Prepared p{vertexBody, fragmentBody, defines, RenderContext::generation(), 0, 0, 0};
  p.vs = StartCompile(GL_VERTEX_SHADER, vertexBody, defines);
  p.fs = StartCompile(GL_FRAGMENT_SHADER, fragmentBody, defines);
  {
    AllocCounter::InDriver gl;
    p.program = glCreateProgram();
    glAttachShader(p.program, p.vs);
    glAttachShader(p.program, p.fs);
    glLinkProgram(p.program);
  }
  PreparedPrograms().push_back(std::move(p));
}

int GlShader::DropPrepared() {
  auto& list = PreparedPrograms();
  const int dropped = static_cast<int>(list.size());
  for (const Prepared& p : list) {
    // Names of an older context died with it.
    if (!RenderContext::available() || p.generation != RenderContext::generation()) continue;
    glDeleteShader(p.vs);
    glDeleteShader(p.fs);
    glDeleteProgram(p.program);
  }
  list.clear();
  return dropped;
}

int GlShader::PreparedCount() { return static_cast<int>(PreparedPrograms().size()); }

bool GlShader::TakePrepared(const std::string& name, const char* vertexBody, const char* fragmentBody,
                            const std::string& defines, bool& ok) {
  auto& list = PreparedPrograms();
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Prepared& p) { return p.Is(vertexBody, fragmentBody, defines); });
  if (it == list.end()) return false;
  const Prepared p = std::move(*it);
  list.erase(it);
  ++preparedTaken_;
  GLint linked = 0;
  {
    AllocCounter::InDriver gl;
    glGetProgramiv(p.program, GL_LINK_STATUS, &linked);
  }
  ok = linked != 0;
  if (!ok) {
    // The same lines as a Build that compiled first: the shaders' own, else the link's.
    const bool vertex = Compiled(p.vs, GL_VERTEX_SHADER, name);
    const bool fragment = Compiled(p.fs, GL_FRAGMENT_SHADER, name);
    if (vertex && fragment) Linked(p.program, name);
    glDeleteProgram(p.program);
  } else {
    program_ = p.program;
    LetShadersGo(p.program, p.vs, p.fs);
  }
  glDeleteShader(p.vs);
  glDeleteShader(p.fs);
  return true;
}

bool GlShader::Build(const std::string& name, const char* vertexBody, const char* fragmentBody,
                     const std::string& defines) {
  Release();
  tried_ = true;
  compiledSinceRelease_ = true;
  if (bool ok = false; TakePrepared(name, vertexBody, fragmentBody, defines, ok)) return ok;
  GLuint vs = Compile(GL_VERTEX_SHADER, name, vertexBody, defines);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, name, fragmentBody, defines);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = 0;
  {
    AllocCounter::InDriver gl;
    p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
  }
  const bool ok = Linked(p, name);
  if (ok) LetShadersGo(p, vs, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  if (!ok) {
    glDeleteProgram(p);
    return false;
  }
  program_ = p;
  return true;
}

void GlShader::ReleaseCompiler() {
  if (!compiledSinceRelease_ || !RenderContext::available()) return;
  compiledSinceRelease_ = false;
#ifndef __EMSCRIPTEN__  // WebGL has no such call: the page's compiler is the browser's
  // Core in GLES 3.0 and GL 4.1; older desktop contexts have it from ARB_ES2_compatibility.
  if (RenderContext::gles() || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) {
    AllocCounter::InDriver gl;
    glReleaseShaderCompiler();
  }
#endif
}

void GlShader::Use() const { glUseProgram(program_); }

int GlShader::Uniform(const char* name) const { return program_ ? glGetUniformLocation(program_, name) : -1; }

}  // namespace hx
