// The guessing game and the colour demo from the launcher on a real display. Game:
// only translations, a new example, the translation of ABC onto its blue image from
// "&Transf" solves it and turns the target red; a point size survives closing and
// reopening through "kvg.ini", and closing again writes the same file. Demo: the
// brightness slider and a drag of C change the shown values, typed values put C on R,
// and "kvrgb.ini" comes back the same way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "engine/dialogs/SlideDlg.h"
#include "framework/CommandIds.h"
#include "platform/SettingsDirectory.h"
#include "platform/SystemMetrics.h"
#include "special/FigrGWin.h"
#include "special/RGBDlg.h"
#include "special/RGBWin.h"
#include "special/SpecialDocuments.h"
#include "special/SpecialKinds.h"
#include "support/Files.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

void SendMouse(TWindow& w, QEvent::Type type, TVec2 at, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* widget = w.ClientWidget();
    TPoint q;
    static_cast<TFigrEWin&>(w).WorldToPixel(at, &q);
    const QPointF local(q.x, q.y);
    QMouseEvent e(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

// The launcher with the real special kinds, noting each window as it opens.
struct TGuessLauncher {
    TGuessLauncher() : frame(nullptr, "Korvane") {
        kvtest::Script().Clear();
        TWindowFactory real;
        RegisterSpecialWindowKinds(real);
        for (TWindowKind kind : {TWindowKind::Guess, TWindowKind::RgbDemo})
            frame.Kinds().Register(kind,
                                   [this, real, kind](TWindow* parent, const std::string& title,
                                                      const TKindWindowSetup& setup) -> TWindow* {
                                       TWindow* w = real.Build(kind, parent, title, setup);
                                       opened.push_back(w);
                                       return w;
                                   });
        frame.MoveWindow({10, 10, 300, 120});
        EXPECT_TRUE(frame.Create());
        frame.Show();
        Settle();
        // The windows read their settings files only while the defaults are off.
        if (frame.UseDefaults()) {
            EXPECT_TRUE(frame.ChooseMenuItem(CmUseDefaultsId));
        }
        EXPECT_FALSE(frame.UseDefaults());
    }
    template <class W> W* Open(int command) {
        if (!frame.ChooseMenuItem(command)) return nullptr;
        Settle();
        if (opened.empty() || !opened.back()) return nullptr;
        opened.back()->MoveWindow({60, 60, 640, 560});
        Settle();
        return dynamic_cast<W*>(opened.back());
    }
    // Closes as the user does: no question is asked.
    void Close(TFigrEWin* w) {
        const size_t asked = kvtest::Script().Records().size();
        EXPECT_TRUE(w->CanClose());
        EXPECT_EQ(kvtest::Script().Records().size(), asked);
        w->Destroy();
        delete w;
        Settle();
    }
    TFigrFrame frame;
    std::vector<TWindow*> opened;
};

TColorRef PixelAt(const QImage& shot, TPoint q) {
    const QColor c = shot.pixelColor(q.x, q.y);
    return Rgb(c.red(), c.green(), c.blue());
}

TEST(GuessOnScreen, TranslationSolvesAndThePointSizeComesBack) {
    const std::string ini = SettingsDirectory() + GuessSettingsFile;
    std::remove(ini.c_str());
    TGuessLauncher l;
    ASSERT_NE(l.frame.FindMenuItem(CmIdGuess), nullptr);
    EXPECT_EQ(l.frame.FindMenuItem(CmIdGuess)->text, "&Adivinhe");
    auto* w = l.Open<TFigrGWin>(CmIdGuess);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "transformar rubro em azul");
    ASSERT_EQ(w->Figure().LastPoint(), 5);

    // F6: only translations; F2: a translation example.
    kvtest::Script().AnswerDialog("GUESS").Click(271).Click(272).Press(IdOk);
    ASSERT_TRUE(w->ChooseMenuItem(CmGuessKindsId));
    ASSERT_TRUE(w->ChooseMenuItem(CmGuessNewExampleId));
    Settle();
    ASSERT_EQ(w->Kind(), TGuessKind::Translation);
    std::string blue;
    w->Figure().LabelOf(3, blue);
    kvtest::Script()
        .AnswerDialog("VECBOX")
        .Type(211, "1.0")
        .Type(212, "A" + blue)
        .Type(213, "ABC")
        .Press(IdOk);
    ASSERT_TRUE(w->ChooseMenuItem(751));
    Settle(300);
    const std::string caption = w->Caption();
    ASSERT_GE(caption.size(), 10u);
    EXPECT_EQ(caption.substr(caption.size() - 10), " : sucesso") << caption;

    // The blue triangle is painted red now.
    w->Invalidate();
    Settle(300);
    const QImage shot = w->ClientWidget()->grab().toImage();
    if (const char* path = std::getenv("KORVANE_SHOT")) shot.save(QString(path) + "-guess.png");
    const TFigureModel& f = w->Figure();
    TPoint q;
    w->WorldToPixel((1.0L / 3) * (f.points[3] + f.points[4] + f.points[5]), &q);
    EXPECT_EQ(PixelAt(shot, q), w->DeviceColor(GuessRedColour, false));

    // A point size, then closing writes the settings; the next window takes them.
    kvtest::AnswerPrompt("9");
    ASSERT_TRUE(w->ChooseMenuItem(737));
    ASSERT_EQ(w->ViewState().pointSize, 9);
    l.Close(w);
    const kvtest::Bytes first = kvtest::ReadFileBytes(ini);
    ASSERT_FALSE(first.empty());
    auto* again = l.Open<TFigrGWin>(CmIdGuess);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ViewState().pointSize, 9);
    EXPECT_EQ(again->Figure().LastPoint(), 5);
    l.Close(again);
    EXPECT_EQ(kvtest::ReadFileBytes(ini), first);
}

TEST(RgbOnScreen, SliderDragAndTypedValuesMoveTheColour) {
    const std::string ini = SettingsDirectory() + RgbDemoSettingsFile;
    std::remove(ini.c_str());
    TGuessLauncher l;
    ASSERT_NE(l.frame.FindMenuItem(CmIdRgbDemo), nullptr);
    EXPECT_EQ(l.frame.FindMenuItem(CmIdRgbDemo)->text, "&RVA demo");
    auto* w = l.Open<TRGBWin>(CmIdRgbDemo);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption().rfind("RVA demo", 0), 0u) << w->Caption();
    TRGBDlg* values = w->ValuesDialog();
    ASSERT_NE(values, nullptr);
    TSlideDlg* slider = w->VariableSlider(BrightnessVariable);
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(values->IsVisible());
    EXPECT_TRUE(slider->IsVisible());
    EXPECT_EQ(slider->Caption(), "brilho RVA");
    // Opened once the window shows: beside it, and the two side by side.
    {
        auto overlap = [](const TWindowRect& a, const TWindowRect& b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        };
        const TWindowRect win = ScreenRectOf(*w), s = slider->WindowRect(), v = values->WindowRect();
        EXPECT_FALSE(overlap(s, v));
        if (win.x + win.width + DialogGap + s.width <= ScreenWidth()) {
            // Beside the window, not over it: a dialog's place is shaken by some pixels,
            // but the slider's middle lies beyond the window's right edge.
            EXPECT_GT(s.x + s.width / 2, win.x + win.width)
                << "window " << win.x << "," << win.y << " " << win.width << "x" << win.height << ", slider "
                << s.x << "," << s.y << ", screen " << ScreenWidth();
        }
    }
    auto shown = [&] {
        return values->GetItemText(RgbRedEditId) + "," + values->GetItemText(RgbGreenEditId) + "," +
               values->GetItemText(RgbBlueEditId);
    };
    auto largest = [&] {
        return std::max({std::stoi(values->GetItemText(RgbRedEditId)),
                         std::stoi(values->GetItemText(RgbGreenEditId)),
                         std::stoi(values->GetItemText(RgbBlueEditId))});
    };
    EXPECT_EQ(largest(), 170);

    // The slider at its left end: dark; at its right end: full brightness.
    slider->UserScroll(SlideScrollId, 0);
    Settle(300);
    EXPECT_EQ(largest(), 0);
    slider->UserScroll(SlideScrollId, 1000000);
    slider->UserEndScroll(SlideScrollId);
    Settle(300);
    EXPECT_EQ(largest(), 255) << shown();

    // C dragged near R: red leads.
    const TVec2 R = w->Figure().points[0], C = w->Figure().points[3];
    const TVec2 near = C + 0.8L * (R - C);
    SendMouse(*w, QEvent::MouseButtonPress, C, Qt::LeftButton, Qt::LeftButton);
    SendMouse(*w, QEvent::MouseMove, 0.5L * (C + near), Qt::NoButton, Qt::LeftButton);
    SendMouse(*w, QEvent::MouseMove, near, Qt::NoButton, Qt::LeftButton);
    SendMouse(*w, QEvent::MouseButtonRelease, near, Qt::LeftButton, Qt::NoButton);
    Settle(300);
    EXPECT_EQ(values->GetItemText(RgbRedEditId), "255") << shown();
    EXPECT_LT(std::stoi(values->GetItemText(RgbGreenEditId)), 255);

    // Typed 255, 0, 0 and "aplicar": C on R.
    values->UserTypeText(RgbRedEditId, "255");
    values->UserTypeText(RgbGreenEditId, "0");
    values->UserTypeText(RgbBlueEditId, "0");
    values->UserClick(RgbApplyId);
    Settle(300);
    EXPECT_EQ(w->Figure().points[3].x, w->Figure().points[0].x);
    EXPECT_EQ(w->Figure().points[3].y, w->Figure().points[0].y);
    EXPECT_EQ(shown(), "255,0,0");
    if (const char* path = std::getenv("KORVANE_SHOT")) {
        w->Invalidate();
        Settle(300);
        w->ClientWidget()->grab().toImage().save(QString(path) + "-rgb.png");
    }

    l.Close(w);
    const kvtest::Bytes first = kvtest::ReadFileBytes(ini);
    ASSERT_FALSE(first.empty());
    auto* again = l.Open<TRGBWin>(CmIdRgbDemo);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Figure().LastPoint(), 7);
    l.Close(again);
    EXPECT_EQ(kvtest::ReadFileBytes(ini), first);
}

} // namespace
} // namespace kv
