#pragma once
// The step descriptions of a triangle's special points and circles, which the plane
// and the sphere write alike. Each builder renders into *out through the figure model
// (nothing when out is null) from a template on the stack: no allocation beyond the
// text itself.

#include <cstdint>
#include <span>
#include <string>

#include "engine/exec/ExecContext.h"

namespace kv {

// Names in the descriptions (string ids).
inline constexpr int16_t WordExcentre = 296;    // "ex-incentro"
inline constexpr int16_t WordOrthocentre = 778; // "ortocentro"

// For a builder's style reference: the text carries no style note.
inline constexpr int TriangleTextNoStyle = -1;

// "<newest point> = <name>(<text of field>)", then " <style note of references
// styleRef..>" unless styleRef is TriangleTextNoStyle.
void DescribeTrianglePoint(const TExecContext& ctx, std::string* out, int16_t nameId, int16_t field = 1,
                           int styleRef = TriangleTextNoStyle);

// "<centre> = <name>(<text 1>); tangência <T1>, <T2>, <T3>" for the centre and the three
// touch points made after it (the newest points), then " <style note>" as above.
void DescribeTouchingCircle(const TExecContext& ctx, std::string* out, int16_t centre, int16_t nameId,
                            int styleRef = TriangleTextNoStyle);

// "circunferências tangentes, <centre><touch point>, ...<style note of references 4..>"
// for the Soddy circles made: created[k] is a circle's centre, its first touch point
// follows it; -1 where none was made.
void DescribeSoddyCircles(const TExecContext& ctx, std::string* out, const int16_t created[2]);

// "circunferências tangentes <C1><T> <C2><T> <C3><T>" for three circles about centres,
// each named with its first listed touch point, then the style note as above (with no
// space before it); with soddyCreated, "; " and the Soddy circles' text follow.
void DescribeTangentCircles(const TExecContext& ctx, std::string* out, const int16_t centres[3],
                            const int16_t touch[3], int styleRef = TriangleTextNoStyle,
                            const int16_t* soddyCreated = nullptr);

} // namespace kv
