// A Brazilian teacher types "2,5": the fields that take nothing but a number read
// it as 2.5, integers and texts that are not one number stay refused, and the print
// format dialog stores what was typed.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "framework/Dialogs.h"
#include "framework/PrnSpecsDlg.h"
#include "kernel/NumberText.h"
#include "platform/Interaction.h"

using namespace kv;

namespace {

TEST(DecimalComma, RealFieldsTakeItAndEverythingElseStaysAsItWas) {
    struct TCase {
        const char* typed;
        std::optional<double> real;
        std::optional<int32_t> integer;
    } cases[] = {
        {"2,5", 2.5, std::nullopt},
        {" -0,75 ", -0.75, std::nullopt},
        {",5", 0.5, std::nullopt},
        {"1,5e2", 150, std::nullopt},
        {"2.5", 2.5, std::nullopt},
        {"12", 12, 12},
        {"1,2,3", std::nullopt, std::nullopt}, // a list, not a number
        {"1.000,5", std::nullopt, std::nullopt},
        {"2,", 2, std::nullopt},
        {",", std::nullopt, std::nullopt},
        {"2;5", std::nullopt, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<Real> real = ParseRealField(c.typed);
        ASSERT_EQ(real.has_value(), c.real.has_value());
        if (real) {
            EXPECT_EQ(static_cast<double>(*real), *c.real);
        }
        EXPECT_EQ(ParseIntegerField(c.typed), c.integer);
    }
}

TEST(DecimalComma, ThePrintFormatDialogStoresWhatWasTyped) {
    TPrintLayout layout;
    ScriptedInteraction()
        ->AnswerDialog("PRNSPX2")
        .Type(211, "10,16")
        .Type(212, "2")
        .Type(213, "2,54")
        .Type(214, "1,27")
        .Press(IdOk);
    TPrnSpecsDlg dialog(nullptr, 2, &layout, TPaperSize{8.5, 11.0});
    ASSERT_EQ(dialog.Execute(), IdOk);
    EXPECT_NEAR(static_cast<double>(layout.width), 4.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(layout.left), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(layout.top), 0.5, 1e-15);
}

} // namespace
