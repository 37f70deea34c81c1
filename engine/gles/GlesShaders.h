/*
 * Each source begins with its own #version line, which GLSL requires first, so a define that
 * selects a variant has to be inserted after it.
 */
#pragma once

namespace engine {

// GLSL ES 3.00 sources of the renderer's programs.
namespace GlesShaders {
// Both lit stages need the same LIT_TEXTURED choice, or their varyings don't match.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyGradientVertex;
extern const char* const kSkyFragment;
extern const char* const kRibbonVertex;
extern const char* const kRibbonFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Reads vNdc, which kSkyVertex supplies.
extern const char* const kVignetteFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;
extern const char* const kWorldCanvasVertex;
}  // namespace GlesShaders

}  // namespace engine
