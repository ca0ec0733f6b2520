// Shader bodies, in the common subset of GLSL 3.30 core and GLSL ES 3.00: explicit
// attribute and output locations, no texture-size queries on shadow samplers, precision
// qualifiers only where ES needs them (GL ignores them).
//
// Lighting is done in display (gamma) space, as casual mobile games usually are: a fully
// lit surface facing the sun shows its authored colour, so content colours read as picked.
#include "engine/render/Shaders.h"

namespace hx::shaders {

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;   // towards the sun
uniform vec3 uSunColor;       // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
flat out vec4 vLit;           // the colour in full sun (alpha: the colour's alpha)
out float vDepth;             // depth in front of the camera
#if HX_SHADOW_TAPS > 0
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
uniform float uShadowStrength;
flat out vec4 vShade;         // what a full shadow takes away (w: whether to look it up)
out vec3 vShadow;             // shadow map position
#endif
#ifdef HX_TEXTURED
out vec2 vUv;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Cofactor matrix: the inverse transpose up to scale, so scaled boxes keep true normals.
  mat3 m = mat3(model);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float det = dot(m[0], cof[0]);
  vec3 n = normalize(cof * aNormal) * (det < 0.0 ? -1.0 : 1.0);
  // Faces are flat, so light is the same over a face: only the shadow varies per pixel,
  // and the pixels get the two colours ready made.
  float diffuse = max(dot(n, uSunDirection), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 sun = uSunColor * diffuse;
  vLit = vec4(iColor.rgb * (ambient + sun), iColor.a);
#if HX_SHADOW_TAPS > 0
  vShade = vec4(iColor.rgb * sun * uShadowStrength, diffuse > 0.0 ? 1.0 : 0.0);
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz;
#endif
  // Depth along the view, not distance: it interpolates exactly over a face of any size.
  vDepth = dot(world.xyz - uCameraPosition, uCameraForward);
#ifdef HX_TEXTURED
  vUv = aUv;
#endif
  gl_Position = uViewProjection * world;
}
)";

// HX_SHADOW_TAPS 0 leaves every shadow line out rather than skipping it with a branch: a
// software rasteriser runs both sides of a branch, so an unused lookup would still be paid.
const char* const kLitFragment = R"(
#ifdef HX_TEXTURED
uniform sampler2D uMainTexture;
in vec2 vUv;
#endif
uniform vec3 uFogColor;
uniform vec2 uFog;            // fog amount = depth * x + y, clamped
flat in vec4 vLit;
in float vDepth;
layout(location = 0) out vec4 fragColor;

#if HX_SHADOW_TAPS > 0
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowFade;     // the shadow's fade with depth, as for the fog
uniform float uShadowTexel;
flat in vec4 vShade;
in vec3 vShadow;

float Lit(vec3 p) {
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if HX_SHADOW_TAPS == 4
  // Four bilinear comparisons a texel apart: a soft 3x3 footprint.
  float d = uShadowTexel;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z));
  return s * 0.25;
#else
  return texture(uShadowMap, p);
#endif
}
#endif

void main() {
  vec3 color = vLit.rgb;
#if HX_SHADOW_TAPS > 0
  if (vShade.w > 0.5) {
    float fade = clamp(vDepth * uShadowFade.x + uShadowFade.y, 0.0, 1.0);
    if (fade < 1.0) color -= vShade.rgb * ((1.0 - Lit(vShadow)) * (1.0 - fade));
  }
#endif
  float alpha = vLit.a;
#ifdef HX_TEXTURED
  vec4 texel = texture(uMainTexture, vUv);
  color *= texel.rgb;
  alpha *= texel.a;
#endif
  float fog = clamp(vDepth * uFog.x + uFog.y, 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog)), alpha);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

const char* const kDepthFragment = R"(
void main() {}
)";

// A grid over the screen at the far plane. The gradient is worked out per grid vertex from
// that vertex's view ray, so the horizon sits where the camera sees it while the pixels only
// interpolate a colour (per-pixel powers cost a software renderer dearly).
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uGrid;  // cells per side
out vec3 vColor;
void main() {
  int quad = gl_VertexID / 6;
  int corner = gl_VertexID - quad * 6;
  // Two triangles per cell: corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
  int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
  int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
  int gx = quad - (quad / uGrid) * uGrid + cx;
  int gy = quad / uGrid + cy;
  vec2 p = vec2(float(gx), float(gy)) / float(uGrid) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float up = dir.y;
  vec3 color;
  if (up >= 0.0) {
    color = mix(uSkyHorizon, uSkyTop, pow(clamp(up, 0.0, 1.0), 0.55));
  } else {
    color = mix(uSkyHorizon, uGround, smoothstep(0.0, 0.25, -up));
  }
  // A soft glow around the sun.
  float toSun = max(dot(dir, uSunDirection), 0.0);
  color += uSunColor * (pow(toSun, 48.0) * 0.3 + pow(toSun, 6.0) * 0.08);
  vColor = color;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(vColor, 1.0);
}
)";

const char* const k2DVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const k2DFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Coverage masks (font atlases) hold one red channel: white with red as alpha. A program of
// their own rather than a switch in the one above: a software rasteriser runs simple
// programs on fast paths that one more operation a pixel can lose (GL ES and WebGL have no
// texture swizzle to do it for free).
const char* const k2DMaskFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(1.0, 1.0, 1.0, texture(uTexture, vUv).r) * vColor;
}
)";

// The scene's copy to the window: nothing but the texel, which a software rasteriser copies
// (and stretches) as fast as its own blit.
const char* const kCopyFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv);
}
)";

// Six corners of a quad from gl_VertexID, turned about the view axis and stretched by the
// confetti's flip; the shape is cut out per pixel from the quad's local coordinates.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iTurn;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform int uShape;
out vec2 vLocal;
out vec4 vColor;
void main() {
  // Instanced, gl_VertexID counts a quad's corners; drawn as one list of quads, every
  // quad's six vertices follow each other.
  int corner = gl_VertexID % 6;
  float cx = (corner == 1 || corner == 2 || corner == 4) ? 1.0 : -1.0;
  float cy = (corner == 2 || corner == 4 || corner == 5) ? 1.0 : -1.0;
  vLocal = vec2(cx, cy);
  vec2 extent = vec2(0.5 * iPositionSize.w);
  vec4 color = iColor;
  if (uShape == 1) {
    // A strip of paper turning over: its width follows the flip, its back is darker.
    extent *= vec2(max(abs(iTurn.y), 0.08), 0.6);
    color.rgb *= 0.62 + 0.38 * abs(iTurn.y) + (iTurn.y < 0.0 ? -0.08 : 0.0);
  }
  float c = cos(iTurn.x), s = sin(iTurn.x);
  vec2 p = vec2(cx * extent.x, cy * extent.y);
  p = vec2(c * p.x - s * p.y, s * p.x + c * p.y);
  vec3 world = iPositionSize.xyz + uCameraRight * p.x + uCameraUp * p.y;
  vColor = color;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
uniform int uShape;
in vec2 vLocal;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float a;
  if (uShape == 1) {
    a = 1.0;
  } else if (uShape == 2) {
    // A four-pointed glint with a bright core.
    vec2 q = abs(vLocal);
    float star = sqrt(q.x) + sqrt(q.y);
    a = (1.0 - smoothstep(0.55, 1.0, star)) + 0.6 * (1.0 - smoothstep(0.0, 0.45, r));
  } else if (uShape == 3) {
    a = 1.0 - smoothstep(0.0, 0.18, abs(r - 0.78));
  } else {
    a = 1.0 - smoothstep(0.55, 1.0, r);
  }
  a = clamp(a, 0.0, 1.0) * vColor.a;
  if (a <= 0.004) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace hx::shaders
