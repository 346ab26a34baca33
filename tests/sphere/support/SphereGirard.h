#pragma once
// The area of a spherical triangle by Girard's theorem from mpmath
// (tools/ref_sphere.py girard), for the points of a figure.

#include <QProcess>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/model/FigureModel.h"

namespace kvtest {

// Points a, b and c of the figure; NaN when the script cannot run.
inline long double SphereGirardArea(const kv::TFigureModel& m, int a, int b, int c) {
    QStringList args{QString(KORVANE_SOURCE_DIR) + "/tools/ref_sphere.py", "girard"};
    for (int i : {a, b, c})
        for (long double v : {m.points3[i].x, m.points3[i].y, m.points3[i].z}) {
            char text[64];
            std::snprintf(text, sizeof text, "%.21Lg", v);
            args << text;
        }
    QProcess python;
    python.start("python3", args);
    if (!python.waitForFinished(60000) || python.exitCode() != 0) return NAN;
    return std::strtold(python.readAllStandardOutput().trimmed().constData(), nullptr);
}

} // namespace kvtest
