/*
 * Turns a template of integer codes into the text that describes a construction step. The renderer
 * walks the codes, takes operands from the codes that follow, and fetches labels, names and
 * numbers from the source. All output gathers in a work text of fixed size that notes when
 * something did not fit. Only then is the result handed to the caller's string or buffer, replaced
 * by a "no more room" message if it is too long. Strings loaded from the resources are converted
 * once and kept in a cache.
 */
#include "engine/model/StepText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"

namespace kv {
namespace {

// The rendered text so far. Appending past its end cuts the text and remembers that
// it overflowed; once full, nothing more is appended.
class TWorkText {
public:
    void Append(std::string_view s) {
        // `length_` never exceeds StepTextWorkChars, so this unsigned subtraction cannot wrap. A
        // piece that fits exactly does not count as overflow.
        size_t room = StepTextWorkChars - length_;
        size_t n = std::min(room, s.size());
        if (n > 0) std::memcpy(text_ + length_, s.data(), n);
        length_ += n;
        if (n < s.size()) overflowed_ = true;
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }
    void AppendInt(long value) {
        char digits[24];
        int n = std::snprintf(digits, sizeof digits, "%ld", value);
        Append(std::string_view(digits, static_cast<size_t>(n)));
    }
    // printf straight into the rest of the text, so that even a very long number is
    // cut only where the text ends.
    void AppendReal(Real value, TStepNumberFormat format) {
        size_t room = StepTextWorkChars - length_;
        int decimals = std::max<int>(format.decimals, 0);
        // snprintf is given one byte more than the room for its terminating zero, which the next
        // append overwrites. It returns the length the full number needs, so a result above `room`
        // means the digits were cut.
        int n = std::snprintf(text_ + length_, room + 1, "%*.*Lf", static_cast<int>(format.fieldWidth),
                              decimals, value);
        if (n < 0) return;
        if (static_cast<size_t>(n) > room) {
            length_ = StepTextWorkChars;
            overflowed_ = true;
        } else {
            length_ += static_cast<size_t>(n);
        }
    }
    bool Overflowed() const { return overflowed_; }
    std::string_view Text() const { return {text_, length_}; }

private:
    // The extra byte takes the terminating zero of snprintf when the text is full.
    char text_[StepTextWorkChars + 1];
    size_t length_ = 0;
    bool overflowed_ = false;
};

// The codes that stand for their own character.
constexpr bool IsLiteralCode(int code) {
    // These values lie above the codes 1 to 31 that Render treats itself. A code such as 52, the
    // digit 4, is not in the set and prints nothing.
    return code == 32 || (code >= 40 && code <= 46) || (code >= 48 && code <= 50) || code == 58 ||
           code == 59 || code == 61 || code == 62 || (code >= 65 && code <= 67) || code == 91 || code == 93 ||
           code == 120 || (code >= 123 && code <= 125);
}

// Holds references to the source and the work text, so both must outlive it. The last point index
// is read once, at construction, and all labels of one rendering count back from it.
class TRenderer {
public:
    TRenderer(const TStepTextSource& source, TWorkText& work, std::span<const Real> record)
        : source_(source), work_(work), record_(record), step_(source.CurrentStep()),
          last_(source.LastPointIndex()) {}

    void Render(std::span<const int16_t> codes) {
        size_t at = 0;
        // The operand after the code, when the template has one.
        auto operand = [&](int16_t& value) {
            if (at >= codes.size()) return false;
            value = codes[at++];
            return true;
        };
        // Stops at the first overflow, since Finish discards a cut text anyway.
        while (at < codes.size() && !work_.Overflowed()) {
            int16_t code = codes[at++];
            // Zero or a negative code ends the template. Operands are not tested this way, so an
            // operand may itself be 0.
            if (code <= 0) return;
            int16_t a = 0, b = 0;
            switch (code) {
            case 1:
            case 2:
            case 3:
                work_.Append(step_.FieldText(code - 1));
                break;
            case 4:
                // A template that ends before its operand stops the rendering, and what was
                // appended so far stands.
                if (!operand(a)) return;
                LastLabels(a, a);
                break;
            case 5:
                if (!operand(a)) return;
                work_.Append(source_.StringText(a));
                break;
            case 6:
                if (!operand(a)) return;
                Label(a);
                break;
            case 7:
                // Codes 7, 8, 9 and 16 count back from the last point. In a figure with too few
                // points the index turns negative and Label prints nothing.
                Label(last_ - 2);
                break;
            case 8:
                Label(last_ - 1);
                break;
            case 9:
                Label(last_);
                break;
            case 16:
                Label(last_ - 3);
                break;
            case 10:
            case 11:
            case 12:
            case 13:
            case 14:
            case 15:
                // Codes 10 to 15 map to references 0 to 5 of the step.
                Label(step_.refs[code - 10]);
                break;
            case 17:
                work_.Append("\r\n");
                break;
            case 21:
                if (!operand(a)) return;
                Colour(a);
                break;
            case 22:
                if (!operand(a)) return;
                LineStyle(a);
                break;
            case 23:
                if (!operand(a)) return;
                work_.AppendInt(a);
                break;
            case 24:
                if (last_ >= 0) work_.AppendReal(source_.PointParameter(last_), source_.NumberFormat());
                break;
            case 25:
                if (!operand(a) || !operand(b)) return;
                LastLabels(a, b);
                break;
            case 26:
                LabelRange();
                break;
            case 27:
                Coordinates();
                break;
            case 28:
                PlaneEquation();
                break;
            case 29: {
                char text[StepTextBufferBytes];
                int n = step_.GetText(text);
                work_.Append(std::string_view(text, static_cast<size_t>(n)));
                break;
            }
            case 30:
                if (!operand(a)) return;
                StyleNote(a);
                break;
            case 31:
                if (!operand(a)) return;
                // An index outside the record prints nothing, so a template may be rendered with
                // an empty record.
                if (a >= 0 && static_cast<size_t>(a) < record_.size())
                    work_.AppendReal(record_[static_cast<size_t>(a)], source_.NumberFormat());
                break;
            default:
                // An unknown code is skipped alone; a value after it would be read as the next
                // code.
                if (IsLiteralCode(code)) work_.Append(static_cast<char>(code));
                break;
            }
        }
    }

    // Reads three neighbouring references as colour, width and style, hence the test on k + 2.
    // Each is raised by one before use: a stored width of 0 is shown as 1.
    void StyleNote(int k) {
        if (k < 0 || k + 2 >= StepRefCount) return;
        work_.Append('(');
        work_.Append(source_.StringText(StringColour));
        work_.Append(' ');
        Colour(step_.refs[k] + 1);
        work_.Append(", ");
        work_.Append(source_.StringText(StringWidth));
        work_.Append(' ');
        work_.AppendInt(step_.refs[k + 1] + 1);
        work_.Append(", ");
        work_.Append(source_.StringText(StringStyleNoteStyle));
        work_.Append(' ');
        LineStyle(step_.refs[k + 2] + 1);
        work_.Append(')');
    }

private:
    void Label(int i) {
        if (i < 0 || i > last_) return;
        char text[LabelTextBytes];
        LabelText(source_.PointLabelCode(i), text);
        work_.Append(text);
    }

    // The labels of the last n points, at most m of them, then "..." when m < n.
    void LastLabels(int n, int m) {
        // With last point 6, n = 5 and m = 2, this starts at point 2, prints the labels of points
        // 2 and 3 without a separator, and ends with "...".
        int first = std::max(last_ - n + 1, 0);
        int shown = 0;
        for (int i = first; i <= last_ && shown < m && !work_.Overflowed(); ++i, ++shown)
            Label(i);
        if (m < n) work_.Append("...");
    }

    void Colour(int n) {
        if (n < 0 || n >= PaletteColorCount)
            work_.Append('?');
        else
            work_.Append(source_.ColourName(n));
    }

    void LineStyle(int k) {
        if (k < 0 || k >= LineStyleCount)
            work_.Append('?');
        else
            work_.Append(source_.LineStyleName(k));
    }

    void LabelRange() {
        int lowest = -1, highest = -1;
        if (!source_.DefinedLabelRange(lowest, highest)) return;
        char text[LabelTextBytes];
        LabelText(lowest, text);
        work_.Append(text);
        work_.Append('-');
        LabelText(highest, text);
        work_.Append(text);
    }

    void Coordinates() {
        if (last_ < 0) return;
        Real xyz[3] = {0, 0, 0};
        // The clamp keeps the loop below inside `xyz` whatever count the source returns.
        int n = std::clamp(source_.PointCoordinates(last_, xyz), 0, 3);
        if (n == 0) return;
        TStepNumberFormat format = source_.NumberFormat();
        work_.Append('(');
        for (int c = 0; c < n; ++c) {
            if (c > 0) work_.Append(',');
            work_.AppendReal(xyz[c], format);
        }
        work_.Append(')');
    }

    // The first four comma-separated parts of the step text, as typed.
    void PlaneEquation() {
        char text[StepTextBufferBytes];
        std::string_view rest(text, static_cast<size_t>(step_.GetText(text)));
        static constexpr std::string_view after[] = {"x + ", "y + ", "z = ", ""};
        // "2,3,4,5" becomes "2x + 3y + 4z = 5". Missing parts stay empty while their tails are
        // still written, so "2,3" gives "2x + 3y + z = ".
        for (std::string_view tail : after) {
            size_t comma = rest.find(',');
            work_.Append(rest.substr(0, comma));
            work_.Append(tail);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }

    const TStepTextSource& source_;
    TWorkText& work_;
    std::span<const Real> record_;
    const TStep& step_;
    int last_;
};

// Writes the final text through `put`, applying the limit rule.
template <typename Put>
void Finish(const TStepTextSource& source, const TWorkText& work, int limit, Put put) {
    std::string_view text = work.Text();
    // A positive limit counts the terminating zero: limit 10 accepts 9 characters. The message
    // that replaces a longer text is itself cut to limit - 1. With limit 0 or less only an
    // overflow of the work text brings the message.
    if ((limit > 0 && text.size() >= static_cast<size_t>(limit)) || work.Overflowed()) {
        text = source.StringText(StringNoMoreRoom);
        if (limit > 0) text = text.substr(0, std::min(text.size(), static_cast<size_t>(limit - 1)));
    }
    put(text);
}

} // namespace

void StepText(const TStepTextSource& source, std::string* out, std::span<const int16_t> codes, int limit,
              std::span<const Real> record) {
    if (!out) return;
    TWorkText work;
    TRenderer(source, work, record).Render(codes);
    Finish(source, work, limit, [out](std::string_view text) { out->assign(text); });
}

void StepText(const TStepTextSource& source, char* out, size_t capacity, std::span<const int16_t> codes,
              int limit, std::span<const Real> record) {
    if (!out || capacity == 0) return;
    // The work text has at most StepTextWorkChars characters, so a larger bound would change
    // nothing, and the smaller value fits an int.
    int bound = static_cast<int>(std::min<size_t>(capacity, StepTextWorkChars + 1));
    // The limit is always positive and at most the capacity from here on, so Finish passes on at
    // most capacity - 1 characters and the zero after them still fits.
    if (limit <= 0 || limit > bound) limit = bound;
    TWorkText work;
    TRenderer(source, work, record).Render(codes);
    Finish(source, work, limit, [out](std::string_view text) {
        if (!text.empty()) std::memcpy(out, text.data(), text.size());
        out[text.size()] = '\0';
    });
}

// Bypasses Finish: an overlong note is cut where the work text ends, not replaced by the message.
// An invalid k leaves `out` empty.
void StyleText(const TStepTextSource& source, std::string* out, int k) {
    if (!out) return;
    TWorkText work;
    TRenderer(source, work, {}).StyleNote(k);
    out->assign(work.Text());
}

std::string_view TStepStrings::Get(int id) {
    auto it = cache_.find(id);
    // Loads and converts a string on its first request only. The returned view points into the
    // cached string, so it must not be used after that entry is gone.
    if (it == cache_.end()) it = cache_.emplace(id, Utf8ToCp1252(LoadString(id))).first;
    return it->second;
}

} // namespace kv
