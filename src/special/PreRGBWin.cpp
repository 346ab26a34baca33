/*
 * Keeps the colour demo's brightness in one animation variable and gives it a slider, made on
 * demand and stored among the window's dialogs under that variable's own key. Readers get the
 * value scaled to its range, writers store it raw, and a slider that already exists is told of the
 * change.
 */
#include "special/PreRGBWin.h"

#include <memory>
#include <utility>

#include "engine/dialogs/SlideDlg.h"
#include "platform/Resources.h"
#include "special/SpecialKindValue.h"

namespace kv {

TPreRGBWin::TPreRGBWin(TWindow* owner, std::string title)
    : TFigrEWin(owner, std::move(title), false, false, false) {
    SetKind(RgbDemoKind());
}

void TPreRGBWin::ShowBrightnessSlider() {
    const std::string key = TAnimationCommands::SliderKey(BrightnessVariable);
    TSlideDlg* slider = Dialogs().Find<TSlideDlg>(key);
    if (!slider) {
        slider = static_cast<TSlideDlg*>(
            Dialogs().Put(key, std::make_unique<TSlideDlg>(this, Animation().SlideHost(),
                                                           BrightnessSliderResource, BrightnessVariable)));
        if (!slider->Create()) {
            // A dialog that failed to create must leave the store, or the next call would find it
            // and try to show it.
            Dialogs().Remove(key);
            return;
        }
        slider->SetCaption(LoadString(BrightnessCaptionString).substr(0, BrightnessCaptionChars));
    } else {
        slider->ShowValue();
    }
    slider->ClearHidden();
    slider->Show();
    slider->SetFocus();
}

Real TPreRGBWin::Brightness() {
    const TAnimVar& v = Expr().AnimVar(BrightnessVariable);
    const Real range = v.maximum - v.minimum;
    if (range == 0) return 0;
    // With limits 0 and 5, a stored 2 reads as 0.4.
    return (v.value - v.minimum) / range;
}

void TPreRGBWin::SetBrightness(Real v) {
    Expr().AnimVar(BrightnessVariable).value = v;
    if (TSlideDlg* slider = Dialogs().Find<TSlideDlg>(TAnimationCommands::SliderKey(BrightnessVariable)))
        slider->ShowValue();
}

} // namespace kv
