/*
 * Builds the description of a triangle's points and circles as a run of 16-bit codes in a stack
 * array, mixing plain characters with Desc codes, some followed by an operand such as a string id
 * or a point index. DescribeStep then turns the first n codes into text in *out. The style note
 * goes last through a shared helper, and the tangent-circle text can carry the Soddy text behind
 * it.
 */
#include "engine/exec/TriangleText.h"

#include "engine/exec/ModelStepText.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/StringIds.h"

namespace kv {

namespace {

constexpr int16_t TriangleWordTangentCircles = 820; // "circunferências tangentes"

// Room for the longest template (the Soddy text with both circles).
constexpr int TriangleTemplateCodes = 32;

// Appends the codes of a style note of references styleRef.. (after a space when
// spaced); nothing without one.
int AddTriangleStyleCodes(int16_t* t, int n, int styleRef, bool spaced) {
    // The caller leaves room for up to three codes, as nothing is checked here: n = 9 with
    // styleRef 4 and spaced fills t[9] to t[11] and returns 12.
    if (styleRef == TriangleTextNoStyle) return n;
    if (spaced) t[n++] = ' ';
    t[n++] = DescStyleNote;
    t[n++] = static_cast<int16_t>(styleRef);
    return n;
}

} // namespace

void DescribeTrianglePoint(const TExecContext& ctx, std::string* out, int16_t nameId, int16_t field,
                           int styleRef) {
    if (!out) return;
    // The 9 passed below is the number of codes listed here, so the two change together. The zeros
    // after them stay outside the span.
    int16_t t[TriangleTemplateCodes] = {DescNewest, ' ', '=', ' ', DescString, nameId, '(', field, ')'};
    const int n = AddTriangleStyleCodes(t, 9, styleRef, true);
    DescribeStep(ctx, out, std::span<const int16_t>(t, n));
}

void DescribeTouchingCircle(const TExecContext& ctx, std::string* out, int16_t centre, int16_t nameId,
                            int styleRef) {
    if (!out) return;
    // These are 21 codes, 24 with a spaced note, within the array's 32. The last three operands
    // count back from the newest point, so a point made between the touch points and this call
    // would shift the names.
    int16_t t[TriangleTemplateCodes] = {DescLabel,
                                        centre,
                                        ' ',
                                        '=',
                                        ' ',
                                        DescString,
                                        nameId,
                                        '(',
                                        DescText1,
                                        ')',
                                        ';',
                                        ' ',
                                        DescString,
                                        StringTouching,
                                        DescThirdNewest,
                                        ',',
                                        ' ',
                                        DescSecondNewest,
                                        ',',
                                        ' ',
                                        DescNewest};
    const int n = AddTriangleStyleCodes(t, 21, styleRef, true);
    DescribeStep(ctx, out, std::span<const int16_t>(t, n));
}

void DescribeSoddyCircles(const TExecContext& ctx, std::string* out, const int16_t created[2]) {
    if (!out) return;
    int16_t t[TriangleTemplateCodes];
    int n = 0;
    t[n++] = DescString;
    t[n++] = TriangleWordTangentCircles;
    for (int k = 0; k < 2; ++k) {
        // With created = {7, -1} the text names points 7 and 8 and skips the second circle.
        if (created[k] < 0) continue;
        for (int16_t code :
             {int16_t{','}, int16_t{' '}, DescLabel, created[k], DescLabel, int16_t(created[k] + 1)})
            t[n++] = code;
    }
    n = AddTriangleStyleCodes(t, n, 4, false);
    DescribeStep(ctx, out, std::span<const int16_t>(t, n));
}

void DescribeTangentCircles(const TExecContext& ctx, std::string* out, const int16_t centres[3],
                            const int16_t touch[3], int styleRef, const int16_t* soddyCreated) {
    if (!out) return;
    int16_t t[TriangleTemplateCodes];
    int n = 0;
    t[n++] = DescString;
    t[n++] = TriangleWordTangentCircles;
    // Two codes, three groups of five and a note make 19.
    for (int i = 0; i < 3; ++i)
        for (int16_t code : {int16_t{' '}, DescLabel, centres[i], DescLabel, touch[i]})
            t[n++] = code;
    n = AddTriangleStyleCodes(t, n, styleRef, false);
    DescribeStep(ctx, out, std::span<const int16_t>(t, n));
    // A non-null pointer adds the separator and the words even when both entries are -1.
    if (!soddyCreated) return;
    // The text renderer replaces its output, so the Soddy part is rendered apart.
    std::string more;
    DescribeSoddyCircles(ctx, &more, soddyCreated);
    *out += "; ";
    *out += more;
}

} // namespace kv
