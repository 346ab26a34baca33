#pragma once
// Data collection: the samples of the measurement values taken while a figure is
// varied ("&Outros > &Dados"), and the table that shows them.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/Vec2.h"

namespace kv {

// Values one sample holds; a point measurement takes two.
inline constexpr int DataSampleValues = 6;
// Samples whose values all lie this close are the same.
inline constexpr Real SameSampleTolerance = 1e-13L;
// Characters the data table holds.
inline constexpr size_t DataTableLimit = 64000;

// One sample: the values of the collected measurement texts in list order; values
// not filled are 0.
struct TDataSample {
    std::array<Real, DataSampleValues> values{};
};

// Whether every value of a lies within the tolerance of b's.
bool SameDataSample(const TDataSample& a, const TDataSample& b);
// Appends the sample unless an equal one is stored; true when appended.
bool StoreDataSample(std::vector<TDataSample>& samples, const TDataSample& sample);

// The headings of one measurement text, appended while fewer than six exist: the
// formula, or for a point the formula with "(x)" and then with "(y)". A heading
// longer than the width loses the end of its formula, never the suffix; each is
// padded with blanks on the left to the width.
void AppendDataHeadings(std::vector<std::string>& headings, std::string_view formula, bool point, int width);
// The table: the headings and CR LF, then one line per sample with one value per
// heading, each padded on the left to the width. A line that would bring the text
// to 64000 characters is left out, and so are the ones after it.
std::string DataTableText(const std::vector<std::string>& headings, const std::vector<TDataSample>& samples,
                          int width, const std::function<std::string(Real)>& format);

} // namespace kv
