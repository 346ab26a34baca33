/*
 * Gathers samples of measurement values and prints them as a table of fixed-width columns.
 * StoreDataSample keeps a sample only when SameDataSample finds no equal one in the list, so
 * stored order is the order of arrival. DataTableText then writes the headings, as
 * AppendDataHeadings builds them, above the stored samples.
 */
#include "engine/model/DataSamples.h"

#include <algorithm>
#include <cmath>

#include "kernel/Text.h"

namespace kv {

bool SameDataSample(const TDataSample& a, const TDataSample& b) {
    // The negated test makes a NaN difference count as unequal, so a sample holding a NaN or an
    // infinity does not even match itself.
    for (int i = 0; i < DataSampleValues; ++i)
        if (!(std::fabs(a.values[i] - b.values[i]) < SameSampleTolerance)) return false;
    return true;
}

bool StoreDataSample(std::vector<TDataSample>& samples, const TDataSample& sample) {
    for (const TDataSample& s : samples)
        if (SameDataSample(s, sample)) return false;
    samples.push_back(sample);
    return true;
}

namespace {
std::string Heading(std::string_view formula, std::string_view suffix, int width) {
    // With width 5 the suffix "(x)" leaves room for 2 characters, so "ABC" becomes "AB(x)"; at
    // width 3 or less only the suffix remains.
    const size_t room = width > static_cast<int>(suffix.size()) ? width - suffix.size() : 0;
    std::string text(formula.substr(0, room));
    text += suffix;
    PadLeft(width, text, ' ');
    return text;
}
} // namespace

void AppendDataHeadings(std::vector<std::string>& headings, std::string_view formula, bool point, int width) {
    if (headings.size() >= DataSampleValues) return;
    if (!point) {
        headings.push_back(Heading(formula, {}, width));
        return;
    }
    headings.push_back(Heading(formula, "(x)", width));
    // A point that finds five headings gets its "(x)" column alone.
    if (headings.size() < DataSampleValues) headings.push_back(Heading(formula, "(y)", width));
}

std::string DataTableText(const std::vector<std::string>& headings, const std::vector<TDataSample>& samples,
                          int width, const std::function<std::string(Real)>& format) {
    std::string text;
    for (const std::string& h : headings)
        text += h;
    text += "\r\n";
    // A sample has no value for a heading past the sixth.
    const size_t columns = std::min<size_t>(headings.size(), DataSampleValues);
    std::string line;
    for (const TDataSample& s : samples) {
        line.clear();
        for (size_t i = 0; i < columns; ++i) {
            std::string value = format(s.values[i]);
            if (static_cast<int>(value.size()) < width) value.insert(0, width - value.size(), ' ');
            line += value;
        }
        line += "\r\n";
        if (text.size() + line.size() >= DataTableLimit) break;
        text += line;
    }
    return text;
}

} // namespace kv
