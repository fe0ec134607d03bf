#include "engine/window/gl_device.h"

#include <GL/gl.h>
#include <GL/glext.h>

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
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; })";

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vNormal = uNormal * aNormal;
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
})";
// The fog mask's alpha is 1 where the ground is seen, 0 where it is fogged; outside its square
// (clamped to its fogged border) everything is fogged.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLight;
uniform bool uFog;
uniform sampler2D uFogMask;
uniform vec4 uFogRect;
uniform float uFogDarkness;
uniform float uFogDesaturation;
out vec4 oColor;
void main() {
  float lit = 0.45 + 0.55 * max(dot(normalize(vNormal), uLight), 0.0);
  vec3 rgb = uColor.rgb * lit;
  if (uFog) {
    float fogged = 1.0 - texture(uFogMask, (vWorld.xz - uFogRect.xy) * uFogRect.z).a;
    float grey = dot(rgb, vec3(0.299, 0.587, 0.114));
    rgb = mix(rgb, vec3(grey), uFogDesaturation * fogged) * (1.0 - uFogDarkness * fogged);
  }
  oColor = vec4(rgb, uColor.a);
})";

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
  bool shader = status == GL_COMPILE_STATUS;
  GLint ok = 0;
  (shader ? glGetShaderiv : glGetProgramiv)(object, status, &ok);
  if (ok) return;
  std::array<char, 1024> log{};
  (shader ? glGetShaderInfoLog : glGetProgramInfoLog)(object, static_cast<GLsizei>(log.size()),
                                                      nullptr, log.data());
  Debug::LogError(std::string("A window shader did not ") + what + ": " + log.data());
}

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
  glDeleteShader(v);
  glDeleteShader(f);
  Check(p, GL_LINK_STATUS, "link");
  return p;
}

void Attribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
}

}  // namespace

struct GlDevice::Impl {
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct DeviceTexture {
    GLuint id = 0;
    int uploads = -1;
    int lastUsed = 0;
    // Render targets.
    GLuint fbo = 0, depth = 0;
    int width = 0, height = 0;
  };

  GLuint ui = 0, mesh = 0, ribbon = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  GLuint ribbonVao = 0, ribbonVbo = 0;
  GLuint white = 0;
  std::array<Mesh, static_cast<std::size_t>(MeshKind::Count)> meshes;
  std::unordered_map<int, DeviceTexture> textures;  // by texture instance id
  int frame = 0;

  GLuint Texture(const UITexture* texture);
  GLuint Texture(const engine::Texture* texture);
  DeviceTexture& Target(RenderTexture& target);
  void Upload(DeviceTexture& d, const Texture2D& t);
};

GlDevice::GlDevice() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.ui = Program(kUiVertex, kUiFragment);
  d.mesh = Program(kMeshVertex, kMeshFragment);
  d.ribbon = Program(kRibbonVertex, kRibbonFragment);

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
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &d.white);
  glBindTexture(GL_TEXTURE_2D, d.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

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
  GLuint buffers[] = {d.uiVbo, d.uiIbo, d.ribbonVbo};
  glDeleteBuffers(3, buffers);
  GLuint arrays[] = {d.uiVao, d.ribbonVao};
  glDeleteVertexArrays(2, arrays);
  glDeleteTextures(1, &d.white);
  glDeleteProgram(d.ui);
  glDeleteProgram(d.mesh);
  glDeleteProgram(d.ribbon);
}

void GlDevice::Impl::Upload(DeviceTexture& d, const Texture2D& t) {
  if (!t.isReadable() || t.width() <= 0 || t.height() <= 0) return;
  glBindTexture(GL_TEXTURE_2D, d.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const void* bytes = t.GetRawTextureData().data();
  GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  switch (t.format()) {
    case TextureFormat::Alpha8:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width(), t.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   bytes);
      swizzle[0] = swizzle[1] = swizzle[2] = GL_ONE;
      swizzle[3] = GL_RED;
      break;
    case TextureFormat::RGB24:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, t.width(), t.height(), 0, GL_RGB, GL_UNSIGNED_BYTE,
                   bytes);
      break;
    case TextureFormat::ARGB32:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   bytes);
      swizzle[0] = GL_GREEN;
      swizzle[1] = GL_BLUE;
      swizzle[2] = GL_ALPHA;
      swizzle[3] = GL_RED;
      break;
    default:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   bytes);
      break;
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
  d.uploads = t.uploadCount();
}

GLuint GlDevice::Impl::Texture(const UITexture* texture) {
  return Texture(dynamic_cast<const engine::Texture*>(texture));
}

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

GlDevice::Impl::DeviceTexture& GlDevice::Impl::Target(RenderTexture& target) {
  auto [it, made] = textures.try_emplace(target.GetInstanceID());
  DeviceTexture& d = it->second;
  d.lastUsed = frame;
  if (made) glGenTextures(1, &d.id);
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
  glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
             static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
  glScissor(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
            static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
}

void GlDevice::Clear(bool color, bool depth, glm::vec4 c) {
  GLbitfield bits = 0;
  if (color) {
    glClearColor(c.r, c.g, c.b, 1.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (!bits) return;
  // Clears only the camera's viewport.
  glEnable(GL_SCISSOR_TEST);
  glClear(bits);
  glDisable(GL_SCISSOR_TEST);
}

void GlDevice::DrawScene(const SceneDrawList& list, const glm::mat4& viewProjection,
                         glm::vec3 eye) {
  Impl& d = *impl_;
  (void)eye;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glUseProgram(d.mesh);
  glUniformMatrix4fv(glGetUniformLocation(d.mesh, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glm::vec3 light = glm::normalize(glm::vec3(0.3f, 0.8f, -0.5f));
  glUniform3fv(glGetUniformLocation(d.mesh, "uLight"), 1, glm::value_ptr(light));
  GLint model = glGetUniformLocation(d.mesh, "uModel");
  GLint color = glGetUniformLocation(d.mesh, "uColor");
  GLint normal = glGetUniformLocation(d.mesh, "uNormal");
  GLint fog = glGetUniformLocation(d.mesh, "uFog");
  GLint fogRect = glGetUniformLocation(d.mesh, "uFogRect");
  GLint fogDarkness = glGetUniformLocation(d.mesh, "uFogDarkness");
  GLint fogDesaturation = glGetUniformLocation(d.mesh, "uFogDesaturation");
  glUniform1i(glGetUniformLocation(d.mesh, "uFogMask"), 1);
  glUniform1i(fog, 0);
  bool fogOn = false;
  auto draw = [&](const MeshDraw& m) {
    const Impl::Mesh& mesh = d.meshes[static_cast<std::size_t>(m.kind)];
    if (m.fog.mask || fogOn) {
      fogOn = m.fog.mask != nullptr;
      glUniform1i(fog, fogOn ? 1 : 0);
    }
    if (fogOn) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, d.Texture(m.fog.mask.get()));
      glActiveTexture(GL_TEXTURE0);
      glUniform4fv(fogRect, 1, glm::value_ptr(m.fog.rect));
      glUniform1f(fogDarkness, m.fog.darkness);
      glUniform1f(fogDesaturation, m.fog.desaturation);
    }
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(m.model));
    // Normals go through the inverse transpose (once per draw here, not per vertex).
    glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m.model)));
    glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(n));
    glUniform4fv(color, 1, glm::value_ptr(m.color));
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const MeshDraw& m : list.opaque) draw(m);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (!list.ribbons.empty()) {
    glUseProgram(d.ribbon);
    glUniformMatrix4fv(glGetUniformLocation(d.ribbon, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glBindVertexArray(d.ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.ribbonVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.ribbons.size() * sizeof(RibbonVertex)),
                 list.ribbons.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.ribbons.size()));
    glUseProgram(d.mesh);
  }
  glDepthMask(GL_FALSE);
  for (const MeshDraw& m : list.translucent) draw(m);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void GlDevice::DrawUI(const DrawList& list, int screenW, int screenH) {
  Impl& d = *impl_;
  if (list.batches().empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenW, screenH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(d.ui);
  glUniform2f(glGetUniformLocation(d.ui, "uScreen"), static_cast<float>(screenW),
              static_cast<float>(screenH));
  glUniform1i(glGetUniformLocation(d.ui, "uTexture"), 0);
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
      if (b.clip->empty()) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(b.clip->x, b.clip->y, b.clip->width, b.clip->height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, d.Texture(b.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(b.firstIndex * sizeof(std::uint32_t)));
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

std::vector<std::uint8_t> GlDevice::ReadPixels(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

void GlDevice::EndFrame() {
  Impl& d = *impl_;
  ++d.frame;
  for (auto it = d.textures.begin(); it != d.textures.end();) {
    if (d.frame - it->second.lastUsed > kTextureKeepFrames) {
      if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
      if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
      glDeleteTextures(1, &it->second.id);
      it = d.textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
