// Vertex: the fixed-function transform and colour; texture coordinates
// (u, v, a) pass through. Fragment: colour alpha times
//   P = 1 - (1 - a q)(1 - a t(u))(1 - a t(v)),  t(x) = max(0, 1 - |x - 1|),
// q = s(u) s(v), s(x) = clamp(64 (x - 1) + 1, 0, 1): 1 inside the quad
// (u, v >= 1), rising over the last 1/64 pixel before its side as the
// translucent texture's filtering has it (a texel is 1/64 pixel), so that a
// translucent curve's rim is drawn as with the textures. (An opaque curve's
// P is 1 on both sides of the quad's side.)
#define GL_GLEXT_PROTOTYPES 1
#include "render/curve_program.h"

#include <GL/glext.h>

#include <cstdio>

namespace {

const char* const vertex_source = R"(#version 120
varying vec3 uva;
void main() {
  gl_Position = ftransform();
  gl_FrontColor = gl_Color;
  uva = gl_MultiTexCoord0.xyz;
}
)";

const char* const fragment_source = R"(#version 120
varying vec3 uva;
float edge(float x) { return max(0.0, 1.0 - abs(x - 1.0)); }
float side(float x) { return clamp((x - 1.0) * 64.0 + 1.0, 0.0, 1.0); }
void main() {
  float a = uva.z;
  float q = side(uva.x) * side(uva.y);
  float p = 1.0 - (1.0 - a * q) * (1.0 - a * edge(uva.x)) * (1.0 - a * edge(uva.y));
  gl_FragColor = vec4(gl_Color.rgb, gl_Color.a * p);
}
)";

GLuint compiled(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  if (shader == 0) return 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint linked() {
  GLuint vertex = compiled(GL_VERTEX_SHADER, vertex_source);
  GLuint fragment = compiled(GL_FRAGMENT_SHADER, fragment_source);
  GLuint program = vertex && fragment ? glCreateProgram() : 0;
  if (program) {
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  // The program keeps what it needs; unattached shaders go now.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  return program;
}

// Whether the context speaks the shading language of the sources (1.20).
bool hasShadingLanguage() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
  int major = 0, minor = 0;
  return version && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
         (major > 1 || (major == 1 && minor >= 20));
}

GLuint program_name = 0;
bool program_tried = false;
bool program_allowed = true;

}  // namespace

bool hasCurveProgram() { return curveProgram() != 0; }

void useCurveProgram(bool on) { glUseProgram(on ? curveProgram() : 0); }

void allowCurveProgram(bool allowed) { program_allowed = allowed; }

GLuint curveProgram() {
  if (!program_allowed) return 0;
  // A program of this name in the current context is ours; a context without
  // it (a new one) compiles it anew.
  if (program_name != 0 && glIsProgram(program_name)) return program_name;
  if (program_tried && program_name == 0) return 0;
  program_tried = true;
  program_name = hasShadingLanguage() ? linked() : 0;
  return program_name;
}
