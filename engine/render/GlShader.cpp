// Shader compilation with readable error lines.
#include "engine/render/GlShader.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"

namespace hx {

namespace {

GLuint Compile(GLenum kind, const std::string& name, const char* body, const std::string& defines) {
  std::string source = GlShader::Prefix() + defines + body;
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(len > 0 ? len : 1) + 1, 0);
    glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
    LogError("Renderer: shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
             " does not compile: " + log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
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

bool GlShader::Build(const std::string& name, const char* vertexBody, const char* fragmentBody,
                     const std::string& defines) {
  Release();
  tried_ = true;
  compiledSinceRelease_ = true;
  GLuint vs = Compile(GL_VERTEX_SHADER, name, vertexBody, defines);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, name, fragmentBody, defines);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::vector<char> log(2048, 0);
    glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
    LogError("Renderer: shader " + name + " does not link: " + log.data());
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
  if (RenderContext::gles() || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
    glReleaseShaderCompiler();
#endif
}

void GlShader::Use() const { glUseProgram(program_); }

int GlShader::Uniform(const char* name) const { return program_ ? glGetUniformLocation(program_, name) : -1; }

}  // namespace hx
