#pragma once

namespace rl::gl {

// Shader bodies shared by OpenGL ES 3.0 and OpenGL 3.3 core; the program builder puts the
// `#version` line (and the precision line for ES) in front.

// The lit meshes' look: a wrapped, softly stepped light (bright and flat-shaded, it reads well on
// a small screen), a little light from the sky on upward faces, a rim on the silhouette, fog with
// distance. All of it is worked out per vertex: over the few pixels of a shape's triangle the
// light hardly changes, the ground is a grid fine enough for its light and fog to follow the
// view, and a pixel then costs one interpolated colour.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_lit;
layout(location = 7) in vec4 i_shade;
uniform mat4 u_viewProj;
uniform vec3 u_lightDir;    // towards the light
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec2 u_fogRamp;     // fog = clamp(distance * x + y, 0, 1); (0, 0): no fog
uniform vec4 u_tint;        // the full-screen tints: colour * a + rgb
out vec4 v_color;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  // The inverse transpose of rotation * scale, without inverting: divide by the squared scales.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (a_normal / max(s2, vec3(1e-8))));
  float light = smoothstep(-0.4, 0.4, dot(n, u_lightDir));
  vec3 shade = i_shade.a > 0.0 ? i_shade.rgb : i_lit.rgb * u_ambient;
  vec3 color = mix(shade, i_lit.rgb * u_lightColor, light);
  vec3 fromEye = world.xyz - u_cameraPos;
  float rim = 1.0 - max(dot(n, normalize(-fromEye)), 0.0);
  color += i_lit.rgb * 0.08 * max(n.y, 0.0) + vec3(0.10) * (rim * rim * rim);
  float fog = clamp(length(fromEye) * u_fogRamp.x + u_fogRamp.y, 0.0, 1.0);
  v_color = vec4(mix(color, u_fogColor, fog) * u_tint.a + u_tint.rgb, i_lit.a);
  gl_Position = u_viewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec4 v_color;
out vec4 o_color;
void main() {
  o_color = v_color;
}
)";

// The sky: a strip of kSkyRows rows across the screen on the far plane, its colour worked out per
// vertex from the direction through it. Between rows the gradient is linear, which on a phone's
// screen is a few pixels a row and no visible step.
inline constexpr int kSkyRows = 48;
inline constexpr const char* kSkyVertex = R"(
uniform mat4 u_inverseViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform float u_rows;
uniform vec4 u_tint;  // as the lit meshes'
out vec3 v_color;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) / u_rows * 2.0 - 1.0);
  vec4 far = u_inverseViewProj * vec4(p, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_cameraPos);
  float t = clamp(dir.y * 1.6, 0.0, 1.0);
  vec3 color = dir.y < 0.0 ? u_horizon * (1.0 - min(-dir.y, 0.3) * 0.25)
                           : mix(u_horizon, u_top, sqrt(t));
  v_color = color * u_tint.a + u_tint.rgb;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 v_color;
out vec4 o_color;
void main() {
  o_color = vec4(v_color, 1.0);
}
)";

inline constexpr const char* kRibbonVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
out vec4 v_color;
out vec3 v_fromEye;
void main() {
  v_color = a_color;
  v_fromEye = a_position - u_cameraPos;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kRibbonFragment = R"(
in vec4 v_color;
in vec3 v_fromEye;
uniform vec3 u_fogColor;
uniform vec2 u_fogRamp;  // as the lit meshes'
uniform vec4 u_tint;     // as the lit meshes'
out vec4 o_color;
void main() {
  float fog = clamp(length(v_fromEye) * u_fogRamp.x + u_fogRamp.y, 0.0, 1.0);
  o_color = vec4(mix(v_color.rgb, u_fogColor, fog) * u_tint.a + u_tint.rgb, v_color.a);
}
)";

// Camera-facing soft dots (particles) and flat ground discs (blob shadows), from one corner
// buffer: i_center.w is the size, u_ground picks the ground plane instead of the camera plane.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_center;
layout(location = 2) in vec4 i_color;
uniform mat4 u_viewProj;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_local;
out vec4 v_color;
void main() {
  v_local = a_corner;
  v_color = i_color;
  vec3 p = i_center.xyz + (u_right * a_corner.x + u_up * a_corner.y) * (0.5 * i_center.w);
  gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 v_local;
in vec4 v_color;
uniform float u_hardness;  // 0: a soft falloff from the centre (shadows), 1: a round dot
uniform vec4 u_tint;       // as the lit meshes'
out vec4 o_color;
void main() {
  float r = length(v_local);
  float soft = 1.0 - smoothstep(0.0, 1.0, r);
  float dot = 1.0 - smoothstep(0.7, 1.0, r);
  float a = mix(soft * soft, dot, u_hardness);
  if (a <= 0.0) discard;
  o_color = vec4(v_color.rgb * u_tint.a + u_tint.rgb, v_color.a * a);
}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_rect;    // min x, min y, max x, max y in pixels, y up
layout(location = 2) in vec4 i_color;
layout(location = 3) in vec4 i_uv;      // atlas min u, min v, max u, max v
layout(location = 4) in vec4 i_params;  // corner radius in pixels, mode (0 shape, 1 glyph)
uniform vec2 u_screen;
out vec2 v_local;
out vec2 v_half;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_params;
void main() {
  vec2 size = i_rect.zw - i_rect.xy;
  vec2 p = i_rect.xy + a_corner * size;
  v_half = size * 0.5;
  v_local = (a_corner - 0.5) * size;
  v_uv = mix(i_uv.xy, i_uv.zw, a_corner);
  v_color = i_color;
  v_params = i_params.xy;
  gl_Position = vec4(p / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 v_local;
in vec2 v_half;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_params;
uniform sampler2D u_atlas;
out vec4 o_color;
void main() {
  float a;
  if (v_params.y > 0.5) {
    a = texture(u_atlas, v_uv).r;
  } else {
    float r = min(v_params.x, min(v_half.x, v_half.y));
    vec2 q = abs(v_local) - (v_half - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    a = clamp(0.5 - d, 0.0, 1.0);
  }
  if (a <= 0.0) discard;
  o_color = vec4(v_color.rgb, v_color.a * a);
}
)";

// The scene drawn at a lower resolution, stretched over the whole target by one triangle that
// covers it.
inline constexpr const char* kUpscaleVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUpscaleFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
out vec4 o_color;
void main() {
  o_color = vec4(texture(u_scene, v_uv).rgb, 1.0);
}
)";

}  // namespace rl::gl
