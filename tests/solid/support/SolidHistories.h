#pragma once
// Histories that use the solid steps: each is a list of steps as a command would
// build them, with the coordinates their first executions read from the point slots
// (the plane base of a solid on a plane figure, the free points, the points a
// condensed document keeps) set up by `Prepare`.

#include <string>
#include <vector>

#include "SolidRig.h"

namespace kvtest {

struct TSolidHistory {
    const char* name;
    std::vector<kv::TStep> steps;
    // Writes what the commands put into the slots before each step's first execution;
    // `index` is the step about to run.
    void (*prepare)(TSolidRig& rig, size_t index);
};

inline kv::TStep SolidTexts(kv::TStep s, const char* a, const char* b = "", const char* c = "",
                            uint8_t variant = 0) {
    s.SetTexts(a, b, c);
    s.variant = variant;
    return s;
}

// Every polyhedron and point row of the solid kind after a prism on a plane base.
inline TSolidHistory EveryRowHistory() {
    using kv::TStep;
    std::vector<TStep> s;
    TStep base(300, {4, 0, 1, 2, 3}, {0.5L, 0, 2});
    base.variant = 1;
    s.push_back(base);                                         // 0..7
    s.push_back(SolidTexts(TStep(301), "2", "1", "1.5"));      // 8..15
    s.push_back(TStep(121));                                   // 16
    s.push_back(SolidTexts(TStep(302), "1,1,1,1,1,1,"));       // 17..20
    s.push_back(SolidTexts(TStep(303, {5}), "1", "2"));        // 21..30
    s.push_back(SolidTexts(TStep(304, {4}), "1", "2", "", 1)); // 31..35
    TStep vertex(305, {3, 4, 4, 4}, {0.816496580927726032732428024901963797322L});
    vertex.refs[10] = 7;
    s.push_back(SolidTexts(vertex, "1"));                          // 36..42
    s.push_back(SolidTexts(TStep(306, {6}), "1", "1"));            // 43..54
    s.push_back(TStep(307, {5, 2}));                               // 55..64
    s.push_back(SolidTexts(TStep(308, {5}), "1.5"));               // 65..69
    s.push_back(SolidTexts(TStep(309, {1, 3, 4, 0, 1, 10}), "2")); // 70..79
    s.push_back(SolidTexts(TStep(208, {1, 0, 1, 16}), "AB; Q"));   // 80
    s.push_back(SolidTexts(TStep(401, {3, 8, 9, 11, 12}), "0.5", "0.25", "2"));
    s.push_back(TStep(402, {8, 9, 16}));
    s.push_back(TStep(403, {8, 9, 10, 16}));
    s.push_back(SolidTexts(TStep(442, {17, 18, 19, 0}), "2", "", "RST"));
    s.push_back(SolidTexts(TStep(442, {17, 18, 19, 1}), "", "", "RST"));
    s.push_back(SolidTexts(TStep(422, {-1}), "1", "2", "3"));
    s.push_back(SolidTexts(TStep(422, {0}), "4", "5", "6"));
    TStep copy(390, {}, {1.5L});
    copy.variant = 1;
    s.push_back(SolidTexts(copy, "1.5", "E-L", ""));
    s.push_back(SolidTexts(TStep(141, {16, 80}), "Q Y'"));
    auto prepare = [](TSolidRig& rig, size_t index) {
        kv::TFigureModel& m = rig.Fig();
        if (index == 0) {
            const kv::TVec3 base[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
            for (int i = 0; i < 4; ++i)
                m.points3[i] = base[i];
        }
        if (index == 2) m.points3[m.LastPoint() + 1] = kv::TVec3(3, -1, 2);
    };
    return {"every row", s, prepare};
}

// A condensed document: its kept points, then faces on them.
inline TSolidHistory CondensedHistory() {
    using kv::TStep;
    std::vector<TStep> s;
    s.push_back(TStep(423, {3}));
    s.push_back(SolidTexts(TStep(442, {0, 1, 2, 1}), "", "", "PQR"));
    s.push_back(SolidTexts(TStep(141, {3}), "S"));
    auto prepare = [](TSolidRig& rig, size_t index) {
        if (index != 0) return;
        const kv::TVec3 kept[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int i = 0; i < 4; ++i) {
            rig.Fig().points3[i] = kept[i];
            rig.Fig().attrs[i].labelCode = static_cast<int16_t>(15 + i);
        }
    };
    return {"condensed", s, prepare};
}

// The transformations, the attached copy and the hinged polygon on a unit box: the
// images reuse points where they fall on them (reference 39 stays -1).
inline TSolidHistory TransformHistory() {
    using kv::TStep;
    std::vector<TStep> s;
    s.push_back(SolidTexts(TStep(301), "1", "1", "1"));                     // A..H
    s.push_back(SolidTexts(TStep(445, {0, 1}), "3", "A-H"));                // A'..H'
    s.push_back(SolidTexts(TStep(445, {0, 1}), "1", "", "", 1));            // their images
    s.push_back(SolidTexts(TStep(444, {0}), "-0.5", "A-H"));                // point reflection and half
    s.push_back(SolidTexts(TStep(446, {1, 0, 4}), "30", "A-H"));            // about AE
    s.push_back(SolidTexts(TStep(446, {2, 0, 1, 2}), "45", "A-H"));         // about ABC's axis
    s.push_back(SolidTexts(TStep(446, {3, 0, 2, 5, 7}), "60", "A-D"));      // towards the midpoint of AC
    s.push_back(SolidTexts(TStep(446, {4, 0, 2, 5, 7}), "-20", "", "", 1)); // towards A, the images again
    s.push_back(SolidTexts(TStep(447, {0, 1, 4}), "", "A-H"));              // mirror ABE
    s.push_back(SolidTexts(TStep(443, {0, 1, 3}), "1.5", "A-H"));           // along ABD's normal
    TStep attach(455, {0, 1, 2, 1, 2, 6});                                  // onto BCG, hiding BCGF
    attach.refs[6] = 2;
    s.push_back(SolidTexts(attach, "A-H"));
    s.push_back(SolidTexts(TStep(456, {0, 1, 2, 5}), "60")); // a pentagon on AB
    return {"transformations", s, [](TSolidRig&, size_t) {}};
}

} // namespace kvtest
