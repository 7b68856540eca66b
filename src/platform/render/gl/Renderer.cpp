#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "platform/camera/Camera.h"
#include "platform/core/AssetError.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/Font.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/Shaders.h"
#include "platform/ui/UiSystem.h"

namespace rl {

using namespace gl;

namespace {

struct MeshInstance {
  Mat4 model;
  Vec4 lit;
  Vec4 shade;  ///< alpha 0: derive the shade from the lit colour and the ambient light
};
static_assert(sizeof(MeshInstance) == 24 * sizeof(float));

struct RibbonVertex {
  Vec3 position;
  Vec4 color;
};

struct Sprite {
  Vec4 center;  ///< xyz, size across in scene units
  Vec4 color;
};

struct UiInstance {
  Vec4 rect;
  Vec4 color;
  Vec4 uv;
  Vec4 params;
};

Vec4 ToVec4(const Color& c) {
  return Vec4(c.r, c.g, c.b, c.a);
}
Vec3 ToVec3(const Color& c) {
  return Vec3(c.r, c.g, c.b);
}

GLuint Compile(GLenum kind, const std::string& source, const char* name) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader ") + name + " does not compile: " + log);
  }
  return shader;
}

/// Adds a camera-facing quad strip through `points` to `out` as separate triangles, so that
/// every line and trail of a frame goes into one draw. `widthAt` and `colorAt` take the index.
template <class WidthAt, class ColorAt>
void AddRibbon(const std::vector<Vec3>& points, const Vec3& eye, WidthAt widthAt, ColorAt colorAt,
               std::vector<RibbonVertex>& out) {
  if (points.size() < 2) return;
  std::vector<Vec3> sides(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3 prev = points[i > 0 ? i - 1 : i];
    const Vec3 next = points[i + 1 < points.size() ? i + 1 : i];
    Vec3 along = next - prev;
    if (glm::length(along) < 1e-6f) along = Vec3(1, 0, 0);
    Vec3 side = glm::cross(glm::normalize(along), points[i] - eye);
    if (glm::length(side) < 1e-6f) side = Vec3(0, 1, 0);
    sides[i] = glm::normalize(side) * (0.5f * widthAt(i));
  }
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const RibbonVertex a{points[i] - sides[i], ToVec4(colorAt(i))};
    const RibbonVertex b{points[i] + sides[i], ToVec4(colorAt(i))};
    const RibbonVertex c{points[i + 1] - sides[i + 1], ToVec4(colorAt(i + 1))};
    const RibbonVertex d{points[i + 1] + sides[i + 1], ToVec4(colorAt(i + 1))};
    for (const RibbonVertex& v : {a, b, c, c, b, d}) out.push_back(v);
  }
}

void InstanceAttribute(GLuint location, int floats, int strideBytes, int offsetFloats) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(
      location, floats, GL_FLOAT, GL_FALSE, strideBytes,
      reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsetFloats) * sizeof(float)));
  glVertexAttribDivisor(location, 1);
}

}  // namespace

struct Renderer::Program {
  GLuint id = 0;
  Program(const std::string& header, const char* vertex, const char* fragment, const char* name) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, name);
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(id, sizeof log, nullptr, log);
      throw std::runtime_error(std::string("shader ") + name + " does not link: " + log);
    }
  }
  ~Program() { glDeleteProgram(id); }
  GLint At(const char* uniform) const { return glGetUniformLocation(id, uniform); }
};

struct Renderer::GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
  float footprint = 0.5f;
  float boundingRadius = 1.0f;  ///< around the mesh's origin, its own units
  std::vector<MeshInstance> opaque;
  std::vector<std::pair<float, MeshInstance>> transparent;  ///< by distance to the camera

  GpuMesh(const MeshData& data, GLuint instanceBuffer) {
    footprint = data.FootprintRadius();
    boundingRadius = 0.0f;
    for (const auto& v : data.vertices) {
      boundingRadius = std::max(boundingRadius, glm::length(v.position));
    }
    indexCount = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vertices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                          reinterpret_cast<const void*>(sizeof(Vec3)));
    glGenBuffers(1, &indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint i = 0; i < 6; ++i) {
      InstanceAttribute(2 + i, 4, sizeof(MeshInstance), static_cast<int>(i) * 4);
    }
    glBindVertexArray(0);
  }
  ~GpuMesh() {
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &indices);
    glDeleteVertexArrays(1, &vao);
  }
};

struct Renderer::Frame {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProj{1.0f};
  Vec3 eye{0.0f};
  Vec3 cameraRight{1, 0, 0};
  Vec3 cameraUp{0, 1, 0};
  Vec3 lightDir = glm::normalize(Vec3(-0.4f, 0.8f, -0.45f));
  Vec3 lightColor{1.0f};
  /// The scene's values for this frame; a behaviour of no scene, holding the defaults.
  RenderSettings settings;
  std::vector<RibbonVertex> ribbons;
  std::vector<Sprite> particles;
  std::vector<Sprite> shadows;
  Vec4 planes[6];  ///< the view frustum's planes, normals pointing inwards

  void ExtractPlanes() {
    const Mat4 m = glm::transpose(viewProj);
    planes[0] = m[3] + m[0];
    planes[1] = m[3] - m[0];
    planes[2] = m[3] + m[1];
    planes[3] = m[3] - m[1];
    planes[4] = m[3] + m[2];
    planes[5] = m[3] - m[2];
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  bool SphereVisible(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes) {
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
  }
};

std::string Renderer::ShaderHeader(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              : "#version 330 core\n";
}

Renderer::Renderer(RendererConfig config) : config_(std::move(config)) {
  // First, before any GL object exists: Font throws AssetError naming the file when it is
  // missing or not a font, and every label of the user interface needs it.
  font_ = std::make_unique<Font>(config_.assetsDir / config_.fontFile);
  const std::string header = ShaderHeader(config_.gles);
  lit_ = std::make_unique<Program>(header, kLitVertex, kLitFragment, "lit");
  sky_ = std::make_unique<Program>(header, kSkyVertex, kSkyFragment, "sky");
  ribbon_ = std::make_unique<Program>(header, kRibbonVertex, kRibbonFragment, "ribbon");
  sprite_ = std::make_unique<Program>(header, kSpriteVertex, kSpriteFragment, "sprite");
  ui_ = std::make_unique<Program>(header, kUiVertex, kUiFragment, "ui");

  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &ribbonVao_);
  glBindVertexArray(ribbonVao_);
  glGenBuffers(1, &ribbonBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                        reinterpret_cast<const void*>(sizeof(Vec3)));

  const float quad[] = {-1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1};
  glGenBuffers(1, &quadBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);

  glGenVertexArrays(1, &spriteVao_);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &spriteInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteInstances_);
  InstanceAttribute(1, 4, sizeof(Sprite), 0);
  InstanceAttribute(2, 4, sizeof(Sprite), 4);

  // The user interface's quads use corners 0..1: the same buffer, mapped in the shader.
  const float unit[] = {0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1};
  GLuint unitBuffer = 0;
  glGenBuffers(1, &unitBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, unitBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &uiInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, uiInstances_);
  for (GLuint i = 0; i < 4; ++i) {
    InstanceAttribute(1 + i, 4, sizeof(UiInstance), static_cast<int>(i) * 4);
  }
  glBindVertexArray(0);
  // The vertex array keeps the buffer alive; the name is no longer needed here.
  glDeleteBuffers(1, &unitBuffer);

  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->AtlasWidth(), font_->AtlasHeight(), 0, GL_RED,
               GL_UNSIGNED_BYTE, font_->AtlasPixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Renderer::~Renderer() {
  primitives_.clear();
  files_.clear();
  GLuint buffers[] = {instanceBuffer_, ribbonBuffer_, quadBuffer_, spriteInstances_, uiInstances_};
  glDeleteBuffers(5, buffers);
  GLuint arrays[] = {ribbonVao_, spriteVao_, uiVao_, emptyVao_};
  glDeleteVertexArrays(4, arrays);
  glDeleteTextures(1, &fontTexture_);
}

void Renderer::SetTarget(unsigned framebuffer, int width, int height) {
  framebuffer_ = framebuffer;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

Renderer::GpuMesh& Renderer::MeshFor(const MeshRenderer& renderer) {
  if (renderer.primitive != MeshPrimitive::Mesh) {
    auto& slot = primitives_[renderer.primitive];
    if (!slot) slot = std::make_unique<GpuMesh>(MakePrimitive(renderer.primitive), instanceBuffer_);
    return *slot;
  }
  if (auto found = files_.find(renderer.mesh); found != files_.end()) return *found->second;
  // Checked and read before anything is cached, so a bad name or file leaves no empty entry.
  if (auto problem = Resources::CheckName(renderer.mesh)) {
    std::string path = renderer.Owner().Name();
    for (const SceneObject* p = renderer.Owner().Parent(); p; p = p->Parent()) {
      path = p->Name() + "/" + path;
    }
    throw AssetError("scene " + renderer.GetScene().Name(), path, "mesh", *problem);
  }
  auto mesh = std::make_unique<GpuMesh>(LoadMeshFile(config_.assetsDir / (renderer.mesh + ".obj")),
                                        instanceBuffer_);
  return *files_.emplace(renderer.mesh, std::move(mesh)).first->second;
}

void Renderer::OnRender(Scene* scene) {
  Render(scene);
}

void Renderer::CollectScene(Scene& scene, Frame& frame) {
  if (auto* settings = scene.FindObjectOfType<RenderSettings>(); settings && settings->Enabled()) {
    frame.settings.skyTopColor = settings->skyTopColor;
    frame.settings.skyHorizonColor = settings->skyHorizonColor;
    frame.settings.ambientColor = settings->ambientColor;
    frame.settings.fogColor = settings->fogColor;
    frame.settings.fogStart = settings->fogStart;
    frame.settings.fogEnd = settings->fogEnd;
    frame.settings.groundHeight = settings->groundHeight;
    frame.settings.shadowStrength = settings->shadowStrength;
  } else if (Camera* camera = Camera::Main(scene)) {
    const Color bg = camera->background;
    frame.settings.skyHorizonColor = bg;
    frame.settings.fogColor = bg;
    frame.settings.skyTopColor = Color{bg.r * 0.7f, bg.g * 0.8f, bg.b * 0.95f, 1.0f};
  }
  if (auto* light = scene.FindObjectOfType<Light>(); light && light->Enabled()) {
    // The light shines along its forward axis; the shader wants the way towards it.
    frame.lightDir = -Unit(light->GetTransform().Forward());
    frame.lightColor = ToVec3(light->color) * light->intensity;
  }

  for (Behaviour* b : scene.Behaviours()) {
    if (!b->IsActiveAndEnabled()) continue;
    const TypeInfo& type = b->GetType();
    if (type.IsA(MeshRenderer::StaticType())) {
      auto& r = static_cast<MeshRenderer&>(*b);
      GpuMesh& mesh = MeshFor(r);
      const Transform& t = r.GetTransform();
      MeshInstance instance;
      instance.model = t.LocalToWorld();
      instance.lit = ToVec4(r.material.LitColor());
      const Color* shade = r.material.ShadeColor();
      instance.shade = shade ? Vec4(shade->r, shade->g, shade->b, 1.0f) : Vec4(0.0f);
      const Vec3 scale = t.LossyScale();
      const float reach =
          mesh.boundingRadius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
      if (!frame.SphereVisible(Vec3(instance.model[3]), reach)) {
        ++stats_.culled;
      } else if (instance.lit.a < 0.999f) {
        const Vec3 p(instance.model[3]);
        mesh.transparent.emplace_back(glm::length(p - frame.eye), instance);
      } else {
        mesh.opaque.push_back(instance);
      }
      if (r.castShadows && r.primitive != MeshPrimitive::Plane &&
          frame.settings.shadowStrength > 0.0f) {
        const Vec3 p(instance.model[3]);
        const float radius =
            mesh.footprint * std::max(std::abs(scale.x), std::abs(scale.z)) * 1.25f;
        const float height = p.y - frame.settings.groundHeight;
        // Fades as the object rises, gone at three times its own width above the ground.
        const float fade = 1.0f - std::clamp(height / std::max(radius * 6.0f, 1e-3f), 0.0f, 1.0f);
        if (height > -radius && fade > 0.0f && radius > 0.0f) {
          frame.shadows.push_back(
              Sprite{Vec4(p.x, frame.settings.groundHeight + 0.01f, p.z, radius * 2.0f),
                     Vec4(0.05f, 0.07f, 0.15f, frame.settings.shadowStrength * fade)});
        }
      }
    } else if (type.IsA(LineRenderer::StaticType())) {
      auto& line = static_cast<LineRenderer&>(*b);
      AddRibbon(
          line.WorldPositions(), frame.eye, [&](std::size_t) { return line.width; },
          [&](std::size_t) { return line.color; }, frame.ribbons);
    } else if (type.IsA(TrailRenderer::StaticType())) {
      auto& trail = static_cast<TrailRenderer&>(*b);
      const auto& points = trail.Points();
      if (points.size() < 2) continue;
      std::vector<Vec3> positions;
      positions.reserve(points.size());
      for (const auto& p : points) positions.push_back(p.position);
      const double newest = points.back().birth;
      const auto age = [&](std::size_t i) {
        return trail.time > 0.0f
                   ? std::clamp(static_cast<float>(newest - points[i].birth) / trail.time, 0.0f,
                                1.0f)
                   : 1.0f;
      };
      AddRibbon(
          positions, frame.eye, [&](std::size_t i) { return trail.width * (1.0f - age(i)); },
          [&](std::size_t i) {
            const float a = age(i);
            return Color{
                Lerp(trail.color.r, trail.endColor.r, a), Lerp(trail.color.g, trail.endColor.g, a),
                Lerp(trail.color.b, trail.endColor.b, a), Lerp(trail.color.a, trail.endColor.a, a)};
          },
          frame.ribbons);
    } else if (type.IsA(ParticleSystem::StaticType())) {
      auto& system = static_cast<ParticleSystem&>(*b);
      for (const auto& p : system.Particles()) {
        frame.particles.push_back(
            Sprite{Vec4(p.position, system.SizeOf(p)), ToVec4(system.ColorOf(p))});
      }
    }
  }
}

void Renderer::Render(Scene* scene) {
  stats_ = RenderStats{};
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!scene) return;

  Frame frame;
  if (Camera* camera = Camera::Main(*scene)) {
    const Transform& t = camera->GetTransform();
    frame.eye = t.Position();
    const Quat rotation = t.Rotation();
    // This world is left-handed (+x right, +y up, +z forward), so the view and projection are too.
    frame.view =
        glm::lookAtLH(frame.eye, frame.eye + rotation * Vec3(0, 0, 1), rotation * Vec3(0, 1, 0));
    frame.projection = glm::perspectiveLH_NO(
        glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)),
        static_cast<float>(width_) / static_cast<float>(height_), std::max(camera->nearClip, 1e-3f),
        std::max(camera->farClip, camera->nearClip + 1e-2f));
    frame.cameraRight = rotation * Vec3(1, 0, 0);
    frame.cameraUp = rotation * Vec3(0, 1, 0);
    frame.viewProj = frame.projection * frame.view;
    frame.ExtractPlanes();
    CollectScene(*scene, frame);
    DrawScene(frame);
  }
  DrawUi(*scene);
}

void Renderer::DrawScene(Frame& frame) {
  const auto& s = frame.settings;
  const Vec2 fog(s.fogStart, s.fogEnd);

  // Opaque meshes, one instanced draw per shape.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  // Meshes wind counter-clockwise seen from outside in a right-handed frame; the left-handed
  // projection mirrors that on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glUseProgram(lit_->id);
  glUniformMatrix4fv(lit_->At("u_viewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
  glUniform3f(lit_->At("u_lightDir"), frame.lightDir.x, frame.lightDir.y, frame.lightDir.z);
  glUniform3f(lit_->At("u_lightColor"), frame.lightColor.x, frame.lightColor.y, frame.lightColor.z);
  glUniform3f(lit_->At("u_ambient"), s.ambientColor.r, s.ambientColor.g, s.ambientColor.b);
  glUniform3f(lit_->At("u_cameraPos"), frame.eye.x, frame.eye.y, frame.eye.z);
  glUniform3f(lit_->At("u_fogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
  glUniform2f(lit_->At("u_fog"), fog.x, fog.y);

  // Near to far within a shape and the ground plane last, so hidden pixels fail the depth test
  // before they are shaded.
  std::vector<GpuMesh*> meshes;
  for (auto& [kind, mesh] : primitives_) {
    if (kind != MeshPrimitive::Plane) meshes.push_back(mesh.get());
  }
  for (auto& [name, mesh] : files_) meshes.push_back(mesh.get());
  if (auto plane = primitives_.find(MeshPrimitive::Plane); plane != primitives_.end()) {
    meshes.push_back(plane->second.get());
  }
  const Vec3 eye = frame.eye;
  const auto nearer = [&eye](const MeshInstance& a, const MeshInstance& b) {
    return glm::length(Vec3(a.model[3]) - eye) < glm::length(Vec3(b.model[3]) - eye);
  };
  const auto drawInstances = [&](GpuMesh& mesh, const MeshInstance* data, std::size_t count) {
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), data,
                 GL_STREAM_DRAW);
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.meshInstances += static_cast<int>(count);
    stats_.triangles += static_cast<int>(count) * mesh.indexCount / 3;
  };
  for (GpuMesh* mesh : meshes) {
    std::sort(mesh->opaque.begin(), mesh->opaque.end(), nearer);
    drawInstances(*mesh, mesh->opaque.data(), mesh->opaque.size());
    mesh->opaque.clear();
  }

  // The sky after the opaque meshes, at the far plane: only the pixels they left uncovered are
  // shaded, which matters on a software rasteriser where the ground covers half the screen.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(sky_->id);
  const Mat4 inverse = glm::inverse(frame.viewProj);
  glUniformMatrix4fv(sky_->At("u_inverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3f(sky_->At("u_cameraPos"), frame.eye.x, frame.eye.y, frame.eye.z);
  glUniform3f(sky_->At("u_top"), s.skyTopColor.r, s.skyTopColor.g, s.skyTopColor.b);
  glUniform3f(sky_->At("u_horizon"), s.skyHorizonColor.r, s.skyHorizonColor.g, s.skyHorizonColor.b);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);

  // Blob shadows on the ground, over the opaque scene but hidden by what stands in front.
  const auto drawSprites = [&](const std::vector<Sprite>& sprites, Vec3 right, Vec3 up,
                               float hardness) {
    if (sprites.empty()) return;
    glUseProgram(sprite_->id);
    glUniformMatrix4fv(sprite_->At("u_viewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniform3f(sprite_->At("u_right"), right.x, right.y, right.z);
    glUniform3f(sprite_->At("u_up"), up.x, up.y, up.z);
    glUniform1f(sprite_->At("u_hardness"), hardness);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(Sprite)),
                 sprites.data(), GL_STREAM_DRAW);
    glBindVertexArray(spriteVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(sprites.size()));
    ++stats_.drawCalls;
  };
  drawSprites(frame.shadows, Vec3(1, 0, 0), Vec3(0, 0, 1), 0.0f);

  // Transparent meshes, far to near within each shape.
  glUseProgram(lit_->id);
  for (GpuMesh* mesh : meshes) {
    if (mesh->transparent.empty()) continue;
    std::sort(mesh->transparent.begin(), mesh->transparent.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<MeshInstance> sorted;
    sorted.reserve(mesh->transparent.size());
    for (const auto& [distance, instance] : mesh->transparent) sorted.push_back(instance);
    drawInstances(*mesh, sorted.data(), sorted.size());
    mesh->transparent.clear();
  }

  if (!frame.ribbons.empty()) {
    glUseProgram(ribbon_->id);
    glUniformMatrix4fv(ribbon_->At("u_viewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniform3f(ribbon_->At("u_cameraPos"), frame.eye.x, frame.eye.y, frame.eye.z);
    glUniform3f(ribbon_->At("u_fogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
    glUniform2f(ribbon_->At("u_fog"), fog.x, fog.y);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(frame.ribbons.size() * sizeof(RibbonVertex)),
                 frame.ribbons.data(), GL_STREAM_DRAW);
    glBindVertexArray(ribbonVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.ribbons.size()));
    ++stats_.drawCalls;
  }

  stats_.particles = static_cast<int>(frame.particles.size());
  drawSprites(frame.particles, frame.cameraRight, frame.cameraUp, 1.0f);
  glDepthMask(GL_TRUE);
}

void Renderer::DrawUi(Scene& scene) {
  const UiSystem* ui = scene.FindSystem<UiSystem>();
  if (!ui) return;
  const std::vector<UiDrawItem> items = ui->CollectDrawList();
  if (items.empty()) return;
  std::vector<UiInstance> quads;
  quads.reserve(items.size() * 2);
  const auto shape = [&](const Rect& r, const Color& c, float radius) {
    if (r.max.x <= r.min.x || r.max.y <= r.min.y || c.a <= 0.0f) return;
    quads.push_back(UiInstance{Vec4(r.min, r.max), ToVec4(c), Vec4(0.0f), Vec4(radius, 0, 0, 0)});
  };
  for (const UiDrawItem& item : items) {
    switch (item.kind) {
      case UiDrawItem::Kind::Image:
        shape(item.rect, item.color, item.cornerRadius);
        break;
      case UiDrawItem::Kind::ProgressBar: {
        shape(item.rect, item.color, item.cornerRadius);
        Rect fill = item.rect;
        fill.max.x = item.rect.min.x + item.rect.Size().x * std::clamp(item.fill, 0.0f, 1.0f);
        shape(fill, item.fillColor, item.cornerRadius);
        break;
      }
      case UiDrawItem::Kind::Text: {
        if (item.text.empty() || item.fontSize <= 0.0f) break;
        const float width = font_->MeasureWidth(item.text, item.fontSize);
        float x = item.rect.min.x;
        if (item.alignment == TextAlignment::Center) x = item.rect.Center().x - width * 0.5f;
        if (item.alignment == TextAlignment::Right) x = item.rect.max.x - width;
        // Capitals and lower case centred on the rectangle's middle line.
        const float baseline =
            item.rect.Center().y - (font_->Ascent() - font_->Descent()) * 0.5f * item.fontSize;
        for (const Font::Quad& q : font_->Layout(item.text, item.fontSize, Vec2(x, baseline))) {
          quads.push_back(UiInstance{Vec4(q.min, q.max), ToVec4(item.color), Vec4(q.uvMin, q.uvMax),
                                     Vec4(0, 1, 0, 0)});
        }
        break;
      }
    }
  }
  stats_.uiItems = static_cast<int>(items.size());
  if (quads.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui_->id);
  glUniform2f(ui_->At("u_screen"), static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(ui_->At("u_atlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glBindBuffer(GL_ARRAY_BUFFER, uiInstances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(UiInstance)),
               quads.data(), GL_STREAM_DRAW);
  glBindVertexArray(uiVao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(quads.size()));
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

namespace {

RgbaImage ReadTarget(GLuint framebuffer, int width, int height) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> rows(image.pixels.size());
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(rows.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride,
                image.pixels.data() + static_cast<std::size_t>(y) * stride);
  }
  // A screenshot is opaque whatever blending left in the alpha channel.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

}  // namespace

RgbaImage Renderer::ReadPixels() const {
  return ReadTarget(framebuffer_, width_, height_);
}

OffscreenTarget::OffscreenTarget(int width, int height, int samples)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  glGenFramebuffers(1, &drawFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glGenRenderbuffers(1, &colorBuffers_[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffers_[0]);
  if (samples > 1) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            colorBuffers_[0]);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  if (samples > 1) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_,
                                     height_);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("the offscreen framebuffer is incomplete");
  }
  if (samples > 1) {
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    glGenRenderbuffers(1, &colorBuffers_[1]);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              colorBuffers_[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      throw std::runtime_error("the offscreen resolve framebuffer is incomplete");
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

OffscreenTarget::~OffscreenTarget() {
  GLuint framebuffers[] = {drawFramebuffer_, resolveFramebuffer_};
  glDeleteFramebuffers(2, framebuffers);
  glDeleteRenderbuffers(2, colorBuffers_);
  glDeleteRenderbuffers(1, &depthBuffer_);
}

void OffscreenTarget::Resolve() {
  if (!resolveFramebuffer_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RgbaImage OffscreenTarget::ReadPixels() {
  Resolve();
  return ReadTarget(ReadFramebuffer(), width_, height_);
}

}  // namespace rl
