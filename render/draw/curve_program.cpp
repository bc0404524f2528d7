// The composite alpha P of curve_mesh.h as an assembly fragment program
// (ARB_fragment_program: no shading-language compiler is needed, and the
// vertices go through the fixed-function stage as before). Texture
// coordinate 0 holds (u, v, a); the result is the primary colour with its
// alpha times
//   P = 1 - (1 - a q)(1 - a t(u))(1 - a t(v)),  t(x) = max(0, 1 - |x - 1|),
// q = s(u) s(v), s(x) = clamp(64 (x - 1) + 1, 0, 1): 1 inside the quad
// (u, v >= 1), rising over the last 1/64 pixel before its side as the
// translucent texture's filtering has it (a texel is 1/64 pixel), so that a
// translucent curve's rim is drawn as with the textures. (An opaque curve's
// P is 1 on both sides of the quad's side.)
#include "render/draw/curve_program.h"

#include <GL/glext.h>
#include <GL/glx.h>

#include <cstring>

namespace {

// The program calls, an extension's, found through the window system.
struct ProgramCalls {
  PFNGLGENPROGRAMSARBPROC gen = nullptr;
  PFNGLBINDPROGRAMARBPROC bind = nullptr;
  PFNGLPROGRAMSTRINGARBPROC string = nullptr;
  PFNGLDELETEPROGRAMSARBPROC remove = nullptr;
  PFNGLISPROGRAMARBPROC is = nullptr;
  bool found() const { return gen && bind && string && remove && is; }
};

template <typename Call>
void find(Call* call, const char* name) {
  *call = reinterpret_cast<Call>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

const ProgramCalls& calls() {
  static const ProgramCalls found = [] {
    ProgramCalls c;
    find(&c.gen, "glGenProgramsARB");
    find(&c.bind, "glBindProgramARB");
    find(&c.string, "glProgramStringARB");
    find(&c.remove, "glDeleteProgramsARB");
    find(&c.is, "glIsProgramARB");
    return c;
  }();
  return found;
}

const char* const program_source =
    "!!ARBfp1.0\n"
    "PARAM k = {1.0, 64.0, -63.0, 0.0};\n"
    "TEMP d, t, s, f;\n"
    "SUB d, fragment.texcoord[0], k.x;\n"           // u - 1, v - 1
    "ABS d, d;\n"
    "SUB t, k.x, d;\n"
    "MAX t, t, k.w;\n"                               // t(u), t(v)
    "MAD_SAT s, fragment.texcoord[0], k.y, k.z;\n"  // s(u), s(v)
    "MUL t.z, s.x, s.y;\n"                           // q
    "MUL f, t, fragment.texcoord[0].z;\n"            // a t(u), a t(v), a q
    "SUB f, k.x, f;\n"
    "MUL f.x, f.x, f.y;\n"
    "MUL f.x, f.x, f.z;\n"
    "SUB f.x, k.x, f.x;\n"                           // P
    "MOV result.color.xyz, fragment.color;\n"
    "MUL result.color.w, fragment.color.w, f.x;\n"
    "END\n";

bool hasAssemblyPrograms() {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return extensions && std::strstr(extensions, "GL_ARB_fragment_program") != nullptr &&
         calls().found();
}

// The program made in the current context; 0 when it is refused.
GLuint made() {
  const ProgramCalls& gl = calls();
  GLuint program = 0;
  gl.gen(1, &program);
  gl.bind(GL_FRAGMENT_PROGRAM_ARB, program);
  gl.string(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
            static_cast<GLsizei>(std::strlen(program_source)), program_source);
  GLint errorAt = 0;
  glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorAt);
  gl.bind(GL_FRAGMENT_PROGRAM_ARB, 0);
  if (errorAt != -1) {
    gl.remove(1, &program);
    while (glGetError() != GL_NO_ERROR) {
    }
    return 0;
  }
  return program;
}

GLuint program_name = 0;
bool program_tried = false;
bool program_allowed = true;

}  // namespace

bool hasCurveProgram() { return curveProgram() != 0; }

void useCurveProgram(bool on) {
  if (on) {
    calls().bind(GL_FRAGMENT_PROGRAM_ARB, curveProgram());
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
  } else {
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    calls().bind(GL_FRAGMENT_PROGRAM_ARB, 0);
  }
}

void allowCurveProgram(bool allowed) { program_allowed = allowed; }

GLuint curveProgram() {
  if (!program_allowed) return 0;
  // A program of this name in the current context is ours; a context without
  // it (a new one) makes it anew.
  if (program_name != 0 && calls().is(program_name)) return program_name;
  if (program_tried && program_name == 0) return 0;
  program_tried = true;
  program_name = hasAssemblyPrograms() ? made() : 0;
  return program_name;
}
