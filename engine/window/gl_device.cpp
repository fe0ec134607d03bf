/*
 * Turns draw lists into OpenGL 3.3 calls: instanced meshes and ribbons for a camera's world,
 * indexed triangles for the UI. A frame runs BindTarget, Clear and DrawScene per camera, then
 * DrawUI, then EndFrame, which advances the counter that cached textures are aged by. Textures and
 * render targets share one cache keyed by instance id, and their device copies are made or
 * refreshed when a draw or a bind asks for them. DrawScene draws into whatever BindTarget bound
 * last, while DrawUI binds the window itself. The same GL context must be current throughout, as
 * vertex arrays and framebuffers are not shared between contexts.
 */
#include "engine/window/gl_device.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <string>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/debug.h"
#include "engine/render/texture.h"
#include "engine/window/draw_list.h"
#include "engine/window/meshes.h"
#include "engine/window/scene_drawer.h"

namespace engine {

namespace {

// Maps pixels from the bottom left to clip space -1..1: x = 480 on a screen 1920 wide gives 0.25 *
// 2 - 1 = -0.5. The locations 0 to 2 must match the Attribute calls for uiVao in the constructor.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";
// Grey is taken after the tint, so the vertex colour still affects the brightness. The three
// weights add up to 1, which keeps white white, and alpha is left as it was.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uGrey;
out vec4 oColor;
void main() {
  oColor = texture(uTexture, vUv) * vColor;
  if (uGrey) oColor.rgb = vec3(dot(oColor.rgb, vec3(0.299, 0.587, 0.114)));
})";

// One draw call per run of one mesh kind: each instance brings its model matrix, the inverse
// transpose for its normals and its colour. Light is worked out per vertex (the shapes are
// flat or finely enough divided for it), which leaves the software rasteriser only the fog to
// do per pixel.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uLight;
uniform float uSaturation;
out vec4 vColor;
out vec2 vGround;
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  float lit = 0.45 + 0.55 * max(dot(normalize(iNormal * aNormal), uLight), 0.0);
  vec3 rgb = iColor.rgb * lit;
  vColor = vec4(mix(vec3(dot(rgb, vec3(0.299, 0.587, 0.114))), rgb, uSaturation), iColor.a);
  vGround = world.xz;
  gl_Position = uViewProjection * world;
})";
// The fog mask's alpha is 1 where the ground is seen, 0 where it is fogged; outside its square
// (clamped to its fogged border) everything is fogged. Only the draws of a fogged material
// take the second program.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vGround;
out vec4 oColor;
void main() { oColor = vColor; })";
// uFogRect.xy is the ground position of the mask's corner and uFogRect.z the scale from ground
// units to texture coordinates: with a corner at -50 and a scale of 0.01, ground x = 0 samples at
// 0.5. With a darkness of 0.6 a fully fogged pixel keeps 0.4 of its brightness, and one at mask
// alpha 0.5 keeps 0.7.
constexpr const char* kFogFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vGround;
uniform sampler2D uFogMask;
uniform vec4 uFogRect;
uniform float uFogDarkness;
uniform float uFogDesaturation;
out vec4 oColor;
void main() {
  vec3 rgb = vColor.rgb;
  float fogged = 1.0 - texture(uFogMask, (vGround - uFogRect.xy) * uFogRect.z).a;
  float grey = dot(rgb, vec3(0.299, 0.587, 0.114));
  rgb = mix(rgb, vec3(grey), uFogDesaturation * fogged) * (1.0 - uFogDarkness * fogged);
  oColor = vec4(rgb, vColor.a);
})";

// Ribbon vertices come in world space with their final colours, so there is no model matrix and no
// light here.
constexpr const char* kRibbonVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPos, 1.0);
})";
constexpr const char* kRibbonFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })";

// Frames a texture may go undrawn before its device copy is released.
constexpr int kTextureKeepFrames = 600;

// Logs a shader's or program's info log when `status` reports a failure.
void Check(GLuint object, GLenum status, const char* what) {
  // Shaders and programs have separate query functions in GL; the status asked for tells which
  // pair to use.
  bool shader = status == GL_COMPILE_STATUS;
  GLint ok = 0;
  (shader ? glGetShaderiv : glGetProgramiv)(object, status, &ok);
  if (ok) return;
  std::array<char, 1024> log{};
  (shader ? glGetShaderInfoLog : glGetProgramInfoLog)(object, static_cast<GLsizei>(log.size()),
                                                      nullptr, log.data());
  Debug::LogError(std::string("A window shader did not ") + what + ": " + log.data());
}

// A shader that does not compile is logged and still returned. Linking it then fails too and is
// logged in its turn, so one mistake in a source shows up as two messages.
GLuint Compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  Check(s, GL_COMPILE_STATUS, "compile");
  return s;
}

GLuint Program(const char* vertex, const char* fragment) {
  GLuint p = glCreateProgram();
  GLuint v = Compile(GL_VERTEX_SHADER, vertex), f = Compile(GL_FRAGMENT_SHADER, fragment);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it: it lives on until the program goes, so the caller
  // has just the program to delete.
  glDeleteShader(v);
  glDeleteShader(f);
  Check(p, GL_LINK_STATUS, "link");
  return p;
}

// Stores the pointer in the bound vertex array together with the buffer that is bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound before the call. Stride and offset are in
// bytes.
void Attribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
}

}  // namespace

// What each instance of a mesh run brings to the vertex shader.
struct Instance {
  // DrawRun finds the fields by byte offset: 64 bytes of model, 36 of normal and 16 of colour, 116
  // in all with no padding. The mat3 is three tight vec3 columns, which a static_assert there
  // checks.
  glm::mat4 model;
  glm::mat3 normal;
  glm::vec4 color;
};

struct GlDevice::Impl {
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct DeviceTexture {
    GLuint id = 0;
    // The source's uploadCount at the last upload, by which Texture notices changed pixels; -1
    // while nothing has been uploaded.
    int uploads = -1;
    // The value of frame when a draw or BindTarget last asked for this entry.
    int lastUsed = 0;
    // Render targets.
    GLuint fbo = 0, depth = 0;
    int width = 0, height = 0;  // of the storage (both kinds)
    GLint format = 0;           // of an uploaded texture's storage
  };

  struct MeshProgram {
    GLuint id = 0;
    // A uniform the program does not have keeps location -1, which glUniform calls ignore. That
    // lets DrawScene set up the plain and the fogged program with the same code.
    GLint viewProjection = -1, light = -1, saturation = -1;
    GLint fogMask = -1, fogRect = -1, fogDarkness = -1, fogDesaturation = -1;
  };

  GLuint ui = 0, ribbon = 0;
  MeshProgram mesh, fog;
  GLint uiScreen = -1, uiTexture = -1, uiGrey = -1, ribbonViewProjection = -1;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  GLuint instanceVbo = 0;
  struct Ordered {
    // Points into the caller's SceneDrawList, so it is valid only during the DrawScene call that
    // filled it.
    const MeshDraw* draw;
    float distance;  // squared, from the eye
    bool mirrored;
  };
  // Runs parallel to instances: instances[i] belongs to order[i], so a range of one is the same
  // range of the other.
  std::vector<Ordered> order;       // this camera's draws, in drawing order
  std::vector<Instance> instances;  // and what each brings to the vertex shader
  GLuint ribbonVao = 0, ribbonVbo = 0;
  // One white pixel, bound where there is no texture. Multiplying by it leaves the vertex colour
  // unchanged, so plain shapes need no shader of their own.
  GLuint white = 0;
  std::array<Mesh, static_cast<std::size_t>(MeshKind::Count)> meshes;
  std::unordered_map<int, DeviceTexture> textures;  // by texture instance id
  int frame = 0;

  GLuint Texture(const UITexture* texture);
  GLuint Texture(const engine::Texture* texture);
  DeviceTexture& Target(RenderTexture& target);
  void Upload(DeviceTexture& d, const Texture2D& t);
  static MeshProgram MakeMeshProgram(const char* fragment);
  // Draws `count` instances of `kind` from instances[first...].
  void DrawRun(MeshKind kind, std::size_t first, std::size_t count);
};

// Both mesh programs use kMeshVertex and therefore the same attribute slots, so a mesh's vertex
// array works with either.
GlDevice::Impl::MeshProgram GlDevice::Impl::MakeMeshProgram(const char* fragment) {
  MeshProgram p;
  p.id = Program(kMeshVertex, fragment);
  p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
  p.light = glGetUniformLocation(p.id, "uLight");
  p.saturation = glGetUniformLocation(p.id, "uSaturation");
  p.fogMask = glGetUniformLocation(p.id, "uFogMask");
  p.fogRect = glGetUniformLocation(p.id, "uFogRect");
  p.fogDarkness = glGetUniformLocation(p.id, "uFogDarkness");
  p.fogDesaturation = glGetUniformLocation(p.id, "uFogDesaturation");
  return p;
}

GlDevice::GlDevice() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.ui = Program(kUiVertex, kUiFragment);
  d.uiScreen = glGetUniformLocation(d.ui, "uScreen");
  d.uiTexture = glGetUniformLocation(d.ui, "uTexture");
  d.uiGrey = glGetUniformLocation(d.ui, "uGrey");
  d.mesh = Impl::MakeMeshProgram(kMeshFragment);
  d.fog = Impl::MakeMeshProgram(kFogFragment);
  d.ribbon = Program(kRibbonVertex, kRibbonFragment);
  d.ribbonViewProjection = glGetUniformLocation(d.ribbon, "uViewProjection");
  glGenBuffers(1, &d.instanceVbo);

  // The vertex array remembers the attribute pointers and the element buffer bound along with it.
  // DrawUI therefore only refills the two buffers and does not describe the layout again.
  glGenVertexArrays(1, &d.uiVao);
  glBindVertexArray(d.uiVao);
  glGenBuffers(1, &d.uiVbo);
  glGenBuffers(1, &d.uiIbo);
  glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.uiIbo);
  Attribute(0, 2, sizeof(UIVertex), offsetof(UIVertex, position));
  Attribute(1, 2, sizeof(UIVertex), offsetof(UIVertex, uv));
  Attribute(2, 4, sizeof(UIVertex), offsetof(UIVertex, color));

  glGenVertexArrays(1, &d.ribbonVao);
  glBindVertexArray(d.ribbonVao);
  glGenBuffers(1, &d.ribbonVbo);
  glBindBuffer(GL_ARRAY_BUFFER, d.ribbonVbo);
  Attribute(0, 3, sizeof(RibbonVertex), offsetof(RibbonVertex, position));
  Attribute(1, 4, sizeof(RibbonVertex), offsetof(RibbonVertex, color));

  // The shapes are generated once and stored at the index of their MeshKind, where DrawRun looks
  // them up. Only the vertex slots 0 and 1 are set here; slots 2 to 9 belong to the instances and
  // change with each run.
  for (std::size_t k = 0; k < d.meshes.size(); ++k) {
    MeshData data = GenerateMesh(static_cast<MeshKind>(k));
    Impl::Mesh& m = d.meshes[k];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    Attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    Attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    m.count = static_cast<GLsizei>(data.indices.size());
  }
  // The element buffer binding belongs to the bound vertex array, so a later bind would otherwise
  // change the last mesh.
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &d.white);
  glBindTexture(GL_TEXTURE_2D, d.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps. With just one level the texture would count as
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Needs the GL context still current. Only render targets have a framebuffer and a depth buffer;
// the texture name exists for both kinds of entry.
GlDevice::~GlDevice() {
  Impl& d = *impl_;
  for (auto& [id, t] : d.textures) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    glDeleteTextures(1, &t.id);
  }
  for (auto& m : d.meshes) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
  GLuint buffers[] = {d.uiVbo, d.uiIbo, d.ribbonVbo, d.instanceVbo};
  glDeleteBuffers(4, buffers);
  GLuint arrays[] = {d.uiVao, d.ribbonVao};
  glDeleteVertexArrays(2, arrays);
  glDeleteTextures(1, &d.white);
  glDeleteProgram(d.ui);
  glDeleteProgram(d.mesh.id);
  glDeleteProgram(d.fog.id);
  glDeleteProgram(d.ribbon);
}

// Copies the pixels to the device and records which upload they came from. A texture that is not
// readable or has no size leaves d untouched, uploads included, so Texture tries again at the next
// draw as long as the counts differ.
void GlDevice::Impl::Upload(DeviceTexture& d, const Texture2D& t) {
  if (!t.isReadable() || t.width() <= 0 || t.height() <= 0) return;
  glBindTexture(GL_TEXTURE_2D, d.id);
  // The rows have no padding: an RGB24 row of 5 pixels is 15 bytes, which the default alignment of
  // 4 would step over as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const void* bytes = t.GetRawTextureData().data();
  GLint internal = GL_RGBA8;
  GLenum layout = GL_RGBA;
  GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  switch (t.format()) {
    case TextureFormat::Alpha8:
      // The single byte is stored as red, and the swizzle hands it to the shader as alpha with
      // white as the colour. The vertex colour alone then decides the tint.
      internal = GL_R8;
      layout = GL_RED;
      swizzle[0] = swizzle[1] = swizzle[2] = GL_ONE;
      swizzle[3] = GL_RED;
      break;
    case TextureFormat::RGB24:
      internal = GL_RGB8;
      layout = GL_RGB;
      break;
    case TextureFormat::ARGB32:
      // The bytes lie in the order A, R, G, B but are uploaded as R, G, B, A, so red lands in the
      // green channel, green in blue, blue in alpha and alpha in red. The swizzle undoes this when
      // sampling, without rewriting the pixels.
      swizzle[0] = GL_GREEN;
      swizzle[1] = GL_BLUE;
      swizzle[2] = GL_ALPHA;
      swizzle[3] = GL_RED;
      break;
    default:
      break;
  }
  d.uploads = t.uploadCount();
  // A texture redrawn every frame (the fog mask) keeps its storage: only its pixels change.
  if (d.width == t.width() && d.height == t.height() && d.format == internal) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), layout, GL_UNSIGNED_BYTE, bytes);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, internal, t.width(), t.height(), 0, layout, GL_UNSIGNED_BYTE,
                 bytes);
    d.width = t.width();
    d.height = t.height();
    // format starts at 0, which matches no internal format, so the first upload takes this branch
    // and allocates the storage.
    d.format = internal;
  }
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  GLint filter = t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  GLint wrap = t.wrapMode() == TextureWrapMode::Repeat  ? GL_REPEAT
               : t.wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE
                                                        : GL_MIRRORED_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// A null texture, or one that is not an engine::Texture, comes out of the cast as null and is
// drawn as white.
GLuint GlDevice::Impl::Texture(const UITexture* texture) {
  return Texture(dynamic_cast<const engine::Texture*>(texture));
}

// Finds or makes the device copy and marks it as used in this frame. A Texture2D is uploaded when
// it is first seen and again when its uploadCount has moved on. The upload binds the texture to
// the active unit, so a caller picks the unit first and binds the returned name afterwards.
GLuint GlDevice::Impl::Texture(const engine::Texture* t) {
  if (!t) return white;
  auto [it, made] = textures.try_emplace(t->GetInstanceID());
  DeviceTexture& d = it->second;
  d.lastUsed = frame;
  if (made) glGenTextures(1, &d.id);
  if (auto* t2 = dynamic_cast<const Texture2D*>(t)) {
    if (made || d.uploads != t2->uploadCount()) Upload(d, *t2);
    if (d.uploads < 0) return white;  // never readable here: nothing to show
  } else if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
    // Drawn before its camera rendered into it: made now, shown empty.
    if (!d.fbo) Target(const_cast<RenderTexture&>(*rt));
  }
  return d.id;
}

// Returns the entry with a framebuffer of the target's present size. If the size is unchanged this
// is only a lookup; after a resize the storage is allocated anew under the same GL names, so the
// framebuffer itself is kept.
GlDevice::Impl::DeviceTexture& GlDevice::Impl::Target(RenderTexture& target) {
  auto [it, made] = textures.try_emplace(target.GetInstanceID());
  DeviceTexture& d = it->second;
  d.lastUsed = frame;
  // Texture may have made the entry already, with a name but no framebuffer; then the name is kept
  // and the rest is added below.
  if (made) glGenTextures(1, &d.id);
  // At least 1 by 1, because an attachment with a zero side makes the framebuffer incomplete.
  int w = std::max(1, target.width()), h = std::max(1, target.height());
  if (d.fbo && d.width == w && d.height == h) return d;
  if (!d.fbo) {
    glGenFramebuffers(1, &d.fbo);
    glGenRenderbuffers(1, &d.depth);
  }
  d.width = w;
  d.height = h;
  glBindTexture(GL_TEXTURE_2D, d.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, d.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.id, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Debug::LogError("Render texture '" + target.name() + "' could not be made a draw target");
  target.Create();
  return d;
}

void GlDevice::BindTarget(RenderTexture* target, int screenW, int screenH, const Rect& viewport) {
  if (target) {
    Impl::DeviceTexture& d = impl_->Target(*target);
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  (void)screenW;
  (void)screenH;
  // The viewport maps coordinates but does not limit glClear; the scissor does that, once Clear
  // switches its test on. So both get the same rectangle, and a Clear acts on the rectangle of the
  // latest BindTarget. The casts drop fractions: 10.7 becomes 10.
  glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
             static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
  glScissor(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
            static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
}

void GlDevice::Clear(bool color, bool depth, glm::vec4 c) {
  GLbitfield bits = 0;
  if (color) {
    // The colour is cleared to opaque, whatever c.a holds.
    glClearColor(c.r, c.g, c.b, 1.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // glClear obeys the depth mask: with depth writing off, clearing the depth buffer would do
    // nothing.
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (!bits) return;
  // Clears only the camera's viewport.
  glEnable(GL_SCISSOR_TEST);
  glClear(bits);
  glDisable(GL_SCISSOR_TEST);
}

// Draws one run with a single instanced call. The instance pointers are set anew for each run,
// since GL 3.3 cannot start a draw at a chosen instance; the byte offset base does it instead, so
// first = 3 starts at 3 * 116 = 348.
void GlDevice::Impl::DrawRun(MeshKind kind, std::size_t first, std::size_t count) {
  const Mesh& m = meshes[static_cast<std::size_t>(kind)];
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // The run's instances, one attribute slot per column: the model matrix takes four slots, the
  // normal matrix three, the colour one.
  const std::size_t base = first * sizeof(Instance);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
  const auto columns = [&](GLuint slot, GLuint slots, GLint size, std::size_t offset) {
    // Column c of a matrix sits size * 4 bytes after the one before it: column 2 of the model goes
    // to slot 4 at offset 32, column 1 of the normal matrix to slot 7 at 64 + 12 = 76.
    for (GLuint c = 0; c < slots; ++c) {
      glEnableVertexAttribArray(slot + c);
      glVertexAttribPointer(
          slot + c, size, GL_FLOAT, GL_FALSE, stride,
          reinterpret_cast<const void*>(base + offset +
                                        c * static_cast<std::size_t>(size) * sizeof(float)));
      // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
      glVertexAttribDivisor(slot + c, 1);
    }
  };
  static_assert(sizeof(glm::vec4) == 4 * sizeof(float) && sizeof(glm::vec3) == 3 * sizeof(float));
  columns(2, 4, 4, offsetof(Instance, model));
  columns(6, 3, 3, offsetof(Instance, normal));
  columns(9, 1, 4, offsetof(Instance, color));
  glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
}

// Draws one camera's world into the bound target: opaque shapes with blending off, then ribbons,
// then translucent shapes that test depth without writing it. The order is settled before the
// instances are uploaded, and must not change after that, because the runs address the buffer by
// their position in it.
void GlDevice::DrawScene(const SceneDrawList& list, const glm::mat4& viewProjection,
                         glm::vec3 eye) {
  Impl& d = *impl_;
  if (list.opaque.empty() && list.translucent.empty() && list.ribbons.empty()) return;
  // Opaque shapes by program and mesh kind, so each run is one instanced call, near ones first
  // inside a run so that the depth test spares the pixels behind them; the fogged ground goes
  // after the plain shapes for the same reason. Translucent shapes far to near, as blending
  // needs, merged into runs where neighbours share a kind. Mirrored shapes (a negative scale)
  // wind the other way round and make runs of their own.
  d.order.clear();
  auto add = [&](const MeshDraw& m) {
    // Measured to the shape's origin, the translation column of its matrix. The square is enough,
    // as distances are only compared.
    glm::vec3 v = glm::vec3(m.model[3]) - eye;
    // The determinant is negative when an odd number of axes is flipped: a scale of (-1, 1, 1)
    // gives -1, while (-1, -1, 1) gives 1 and winds as usual.
    d.order.push_back({&m, glm::dot(v, v), glm::determinant(glm::mat3(m.model)) < 0.0f});
  };
  for (const MeshDraw& m : list.opaque) add(m);
  const std::size_t opaqueCount = d.order.size();
  std::stable_sort(d.order.begin(), d.order.end(),
                   [](const Impl::Ordered& a, const Impl::Ordered& b) {
                     bool fa = a.draw->fog.mask != nullptr, fb = b.draw->fog.mask != nullptr;
                     // When the two differ, fb is true exactly if b is the fogged one, so the
                     // plain shape goes first. The mirrored test below works the same way.
                     if (fa != fb) return fb;
                     if (a.draw->kind != b.draw->kind) return a.draw->kind < b.draw->kind;
                     if (a.mirrored != b.mirrored) return b.mirrored;
                     return a.distance < b.distance;
                   });
  for (const MeshDraw& m : list.translucent) add(m);
  // Sorts only the part behind the opaque shapes. Translucent shapes at the same distance keep the
  // order of the list, as the sort is stable.
  std::stable_sort(
      d.order.begin() + static_cast<std::ptrdiff_t>(opaqueCount), d.order.end(),
      [](const Impl::Ordered& a, const Impl::Ordered& b) { return a.distance > b.distance; });
  d.instances.clear();
  d.instances.reserve(d.order.size());
  // The inverse transpose keeps normals at right angles to surfaces under uneven scale: a scale of
  // (2, 1, 1) turns the normal (1, 1, 0) into (0.5, 1, 0), which the shader normalises.
  for (const Impl::Ordered& o : d.order)
    d.instances.push_back(
        {o.draw->model, glm::transpose(glm::inverse(glm::mat3(o.draw->model))), o.draw->color});
  glBindBuffer(GL_ARRAY_BUFFER, d.instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instances.size() * sizeof(Instance)),
               d.instances.data(), GL_STREAM_DRAW);

  // Points from the ground towards the light. It must have length 1 for the shader's brightness to
  // stay between 0.45 and 1.
  const glm::vec3 light = glm::normalize(glm::vec3(0.3f, 0.8f, -0.5f));
  const Impl::MeshProgram* bound = nullptr;
  const Texture* boundMask = nullptr;
  // Prepares the program for a draw and skips what is already set. Programs keep their uniforms
  // between calls, so the camera's values have to be sent again in every DrawScene; bound starts
  // as null to make that happen.
  auto use = [&](const MeshDraw& m) {
    const Impl::MeshProgram& p = m.fog.mask ? d.fog : d.mesh;
    if (bound != &p) {
      bound = &p;
      glUseProgram(p.id);
      glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniform3fv(p.light, 1, glm::value_ptr(light));
      glUniform1f(p.saturation, list.saturation);
      // The fog mask is sampled from texture unit 1. The plain program has no such uniform, and
      // the call does nothing there.
      glUniform1i(p.fogMask, 1);
    }
    if (m.fog.mask) {
      if (boundMask != m.fog.mask.get()) {
        boundMask = m.fog.mask.get();
        // Unit 1 is made active before Texture runs, because an upload inside it binds to the
        // active unit. Going back to unit 0 afterwards keeps later binds from replacing the mask.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, d.Texture(boundMask));
        glActiveTexture(GL_TEXTURE0);
      }
      glUniform4fv(p.fogRect, 1, glm::value_ptr(m.fog.rect));
      glUniform1f(p.fogDarkness, m.fog.darkness);
      glUniform1f(p.fogDesaturation, m.fog.desaturation);
    }
  };
  // A standard projection of a right-handed view has a negative determinant; a view that mirrors
  // (a camera looking down its +z, as the engine's do) turns every triangle's winding round.
  const bool viewMirrored = glm::determinant(viewProjection) > 0.0f;
  // Runs of one kind, one shading and one winding; each fogged draw is its own run (its
  // material's values).
  auto drawRuns = [&](std::size_t from, std::size_t to) {
    // Takes the longest run that starts at i, draws it and goes on behind it. Three plain shapes
    // of one kind of which the last is mirrored make two runs, of 2 and 1. The limit to keeps an
    // opaque run from reaching into the translucent part.
    for (std::size_t i = from; i < to;) {
      const Impl::Ordered& first = d.order[i];
      std::size_t j = i + 1;
      if (!first.draw->fog.mask)
        while (j < to && d.order[j].draw->kind == first.draw->kind && !d.order[j].draw->fog.mask &&
               d.order[j].mirrored == first.mirrored)
          ++j;
      use(*first.draw);
      // Two flips cancel out: a mirrored shape in a mirroring view is counter-clockwise again.
      // Only when exactly one of the two mirrors is clockwise the front; with the wrong choice
      // culling would remove the faces that should be seen.
      glFrontFace(first.mirrored != viewMirrored ? GL_CW : GL_CCW);
      d.DrawRun(first.draw->kind, i, j - i);
      i = j;
    }
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The generated shapes are closed (discs face up, towards the cameras over the ground): their
  // back faces are never seen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  drawRuns(0, opaqueCount);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (!list.ribbons.empty()) {
    glDisable(GL_CULL_FACE);  // a ribbon winds either way, as its side vector turns
    glUseProgram(d.ribbon);
    // The ribbon program has taken the mesh program's place, so the next call of use must bind its
    // own again.
    bound = nullptr;
    glUniformMatrix4fv(d.ribbonViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(d.ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.ribbonVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.ribbons.size() * sizeof(RibbonVertex)),
                 list.ribbons.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.ribbons.size()));
    glEnable(GL_CULL_FACE);
  }
  // Opaque shapes in front still hide translucent ones, but a translucent shape leaves no depth
  // behind that could cut out another.
  glDepthMask(GL_FALSE);
  drawRuns(opaqueCount, d.order.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  // The last run may have left clockwise as the front.
  glFrontFace(GL_CCW);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

// Uploads the whole list once and draws its batches into the window in list order. There is no
// depth test, so a later batch covers an earlier one. An empty list returns before any GL state is
// touched.
void GlDevice::DrawUI(const DrawList& list, int screenW, int screenH) {
  Impl& d = *impl_;
  if (list.batches().empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenW, screenH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha is blended with a source factor of 1, so an opaque window stays opaque: 0.5 + 1 * 0.5 =
  // 1. With the colour's factors it would fall to 0.5 * 0.5 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(d.ui);
  glUniform2f(d.uiScreen, static_cast<float>(screenW), static_cast<float>(screenH));
  glUniform1i(d.uiTexture, 0);
  // Mirrors the uniform's value so that it is sent only on a change. The program remembers the
  // value from the last frame, hence the explicit 0 at the start.
  bool greyOn = false;
  glUniform1i(d.uiGrey, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(d.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UIVertex)),
               list.vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.uiIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
               list.indices().data(), GL_STREAM_DRAW);
  for (const DrawBatch& b : list.batches()) {
    if (b.indexCount == 0) continue;
    if (b.clip) {
      // Nested masks with no common area give an empty clip, and nothing of the batch could be
      // seen.
      if (b.clip->empty()) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(b.clip->x, b.clip->y, b.clip->width, b.clip->height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (b.grey != greyOn) {
      greyOn = b.grey;
      glUniform1i(d.uiGrey, greyOn ? 1 : 0);
    }
    glBindTexture(GL_TEXTURE_2D, d.Texture(b.texture));
    // The offset is in bytes: firstIndex 6 becomes 24. The indices already count from the start of
    // the shared vertex buffer, so batches need no base vertex.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(b.firstIndex * sizeof(std::uint32_t)));
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// Returns four bytes per pixel, bottom row first. It reads the back buffer, whose contents are
// undefined after a buffer swap.
std::vector<std::uint8_t> GlDevice::ReadPixels(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Advances the frame count and releases the copies that have gone unused for too long: one last
// used in frame 100 goes when the count reaches 701. A texture drawn again later is no longer in
// the map, so Texture makes and uploads it afresh.
void GlDevice::EndFrame() {
  Impl& d = *impl_;
  ++d.frame;
  for (auto it = d.textures.begin(); it != d.textures.end();) {
    if (d.frame - it->second.lastUsed > kTextureKeepFrames) {
      if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
      if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
      glDeleteTextures(1, &it->second.id);
      // erase returns the next entry, so the iterator is only advanced by hand when nothing was
      // removed.
      it = d.textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
