#include "platform/Interaction.h"

#include "QtBridge.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/CommandTable.h"
#include "platform/Dialog.h"
#include "platform/FontDialog.h"
#include "platform/Window.h"

namespace kv {

namespace {
std::unique_ptr<TInteraction>& Installed() {
    static std::unique_ptr<TInteraction> installed = std::make_unique<TQtInteraction>();
    return installed;
}
} // namespace

TInteraction& Interaction() {
    return *Installed();
}

std::unique_ptr<TInteraction> SetInteraction(std::unique_ptr<TInteraction> interaction) {
    std::unique_ptr<TInteraction> previous = std::move(Installed());
    Installed() = interaction ? std::move(interaction) : std::make_unique<TQtInteraction>();
    return previous;
}

TScriptedInteraction* ScriptedInteraction() {
    return dynamic_cast<TScriptedInteraction*>(Installed().get());
}

// --- Qt -----------------------------------------------------------------------------------

int TQtInteraction::MessageBox(TWindow* parent, const TMessageRequest& request) {
    QWidget* parentWidget = parent && parent->Widget() ? parent->Widget()->window() : nullptr;
    // A hidden window (the launcher's framework window) cannot place the box:
    // the window the user works in does.
    if (parentWidget && !parentWidget->isVisible()) parentWidget = QApplication::activeWindow();
    QMessageBox box(parentWidget);
    box.setWindowFlags(DialogWindowFlags());
    box.setWindowTitle(QString::fromStdString(request.caption));
    // Texts may come from documents (the author card): never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(request.text));
    switch (request.icon) {
    case TMsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case TMsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case TMsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case TMsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case TMsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    // The interface is in Portuguese whatever translations Qt has.
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    switch (request.buttons) {
    case TMsgButtons::Ok:
        ok = box.addButton("OK", QMessageBox::AcceptRole);
        break;
    case TMsgButtons::OkCancel:
        ok = box.addButton("OK", QMessageBox::AcceptRole);
        cancel = box.addButton("Cancelar", QMessageBox::RejectRole);
        break;
    case TMsgButtons::YesNo:
        yes = box.addButton("&Sim", QMessageBox::YesRole);
        no = box.addButton("&Não", QMessageBox::NoRole);
        break;
    case TMsgButtons::YesNoCancel:
        yes = box.addButton("&Sim", QMessageBox::YesRole);
        no = box.addButton("&Não", QMessageBox::NoRole);
        cancel = box.addButton("Cancelar", QMessageBox::RejectRole);
        break;
    }
    box.setEscapeButton(cancel ? cancel : no ? no : ok);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == yes) return IdYes;
    if (clicked && clicked == no) return IdNo;
    if (clicked && clicked == ok) return IdOk;
    if (cancel) return IdCancel;
    return no ? IdNo : IdOk;
}

int TQtInteraction::RunDialog(TDialog& dialog) {
    if (!dialog.CreateForModalRun()) return -1;
    if (!dialog.IsEnded())
        if (auto* d = qobject_cast<QDialog*>(dialog.Widget())) d->exec();
    int result = dialog.Result();
    dialog.Destroy();
    return result;
}

// --- scripted -----------------------------------------------------------------------------

TDialogScript& TDialogScript::Type(int id, std::string text) {
    steps_.push_back({TStep::Kind::Type, id, std::move(text)});
    return *this;
}

TDialogScript& TDialogScript::Click(int id) {
    steps_.push_back({TStep::Kind::Click, id, {}});
    return *this;
}

TDialogScript& TDialogScript::Select(int id, int index) {
    steps_.push_back({TStep::Kind::Select, id, {}, index});
    return *this;
}

TDialogScript& TDialogScript::Scroll(int id, int pos) {
    steps_.push_back({TStep::Kind::Scroll, id, {}, pos});
    return *this;
}

const TControlValue* TInteractionRecord::Control(int id) const {
    for (const TControlValue& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

void TScriptedInteraction::AnswerMessage(int result) {
    answers_.emplace_back(result);
}

TDialogScript& TScriptedInteraction::AnswerDialog(std::string expectedName) {
    answers_.emplace_back(TDialogAnswer{std::move(expectedName), {}});
    return std::get<TDialogAnswer>(answers_.back()).script;
}

void TScriptedInteraction::Clear() {
    answers_.clear();
    records_.clear();
}

int TScriptedInteraction::MessageBox(TWindow*, const TMessageRequest& request) {
    TInteractionRecord record;
    record.kind = TInteractionRecord::Kind::MessageBox;
    record.caption = request.caption;
    record.text = request.text;
    record.buttons = request.buttons;
    record.icon = request.icon;
    if (!answers_.empty() && std::holds_alternative<int>(answers_.front())) {
        record.result = std::get<int>(answers_.front());
        answers_.pop_front();
    } else {
        // Unanswered: what closing the box would give.
        record.answered = false;
        switch (request.buttons) {
        case TMsgButtons::Ok:
            record.result = IdOk;
            break;
        case TMsgButtons::YesNo:
            record.result = IdNo;
            break;
        case TMsgButtons::OkCancel:
        case TMsgButtons::YesNoCancel:
            record.result = IdCancel;
            break;
        }
    }
    records_.push_back(record);
    return record.result;
}

int TScriptedInteraction::RunDialog(TDialog& dialog) {
    TInteractionRecord record;
    record.kind = TInteractionRecord::Kind::Dialog;
    record.name = dialog.ResourceName();
    TDialogScript script;
    if (!answers_.empty() && std::holds_alternative<TDialogAnswer>(answers_.front()) &&
        (std::get<TDialogAnswer>(answers_.front()).name.empty() ||
         std::get<TDialogAnswer>(answers_.front()).name == dialog.ResourceName())) {
        script = std::get<TDialogAnswer>(answers_.front()).script;
        answers_.pop_front();
    } else {
        record.answered = false;
    }
    if (!dialog.CreateForModalRun()) {
        record.result = -1;
        records_.push_back(record);
        return -1;
    }
    for (const TDialogScript::TStep& step : script.Steps()) {
        if (dialog.IsEnded()) break;
        switch (step.kind) {
        case TDialogScript::TStep::Kind::Type:
            dialog.UserTypeText(step.id, step.text);
            break;
        case TDialogScript::TStep::Kind::Select:
            dialog.UserSelect(step.id, step.value);
            break;
        case TDialogScript::TStep::Kind::Scroll:
            dialog.UserScroll(step.id, step.value);
            break;
        case TDialogScript::TStep::Kind::Click: {
            const TControl* control = nullptr;
            for (const TControl& c : dialog.Controls())
                if (c.id == step.id) control = &c;
            bool isButton = control && control->kind == TControlKind::Button;
            dialog.UserClick(step.id);
            if (isButton && !dialog.IsEnded()) ++record.refusedCloses;
            break;
        }
        }
    }
    if (!dialog.IsEnded()) {
        record.leftOpen = record.answered;
        dialog.Command(IdCancel);
        if (!dialog.IsEnded()) dialog.EndDialog(IdCancel);
    }
    record.caption = dialog.Caption();
    for (const TControl& c : dialog.Controls())
        record.controls.push_back({c.id, c.kind, c.text, c.checked, c.selection, c.scrollPos});
    record.result = dialog.Result();
    dialog.Destroy();
    records_.push_back(record);
    return record.result;
}

} // namespace kv

namespace kv {

// --- common dialogs -------------------------------------------------------------------------

TFileDialogResult TInteraction::FileDialog(TWindow*, const TFileDialogRequest& request) {
    TFileDialogResult result;
    result.filterIndex = request.filterIndex;
    return result;
}

bool TInteraction::FontDialog(TWindow*, TFontChoice&) {
    return false;
}

void TScriptedInteraction::AnswerFile(std::string path, int filterIndex) {
    answers_.emplace_back(TFileAnswer{true, std::move(path), filterIndex});
}

void TScriptedInteraction::AnswerFileCancel() {
    answers_.emplace_back(TFileAnswer{false, {}, 0});
}

void TScriptedInteraction::AnswerFont(const TFontChoice& choice) {
    answers_.emplace_back(TFontAnswer{true, std::make_shared<const TFontChoice>(choice)});
}

void TScriptedInteraction::AnswerFontCancel() {
    answers_.emplace_back(TFontAnswer{false, nullptr});
}

TFileDialogResult TScriptedInteraction::FileDialog(TWindow*, const TFileDialogRequest& request) {
    TInteractionRecord record;
    record.kind = request.save ? TInteractionRecord::Kind::SaveFile : TInteractionRecord::Kind::OpenFile;
    record.caption = request.caption;
    record.file = request;
    TFileDialogResult result;
    result.filterIndex = request.filterIndex;
    if (!answers_.empty() && std::holds_alternative<TFileAnswer>(answers_.front())) {
        const TFileAnswer& a = std::get<TFileAnswer>(answers_.front());
        result.ok = a.ok;
        result.path = a.path;
        if (a.filterIndex > 0) result.filterIndex = a.filterIndex;
        answers_.pop_front();
    } else {
        record.answered = false; // unanswered: cancelled
    }
    record.result = result.ok ? IdOk : IdCancel;
    record.path = result.path;
    records_.push_back(record);
    return result;
}

bool TScriptedInteraction::FontDialog(TWindow*, TFontChoice& choice) {
    TInteractionRecord record;
    record.kind = TInteractionRecord::Kind::Font;
    record.caption = choice.title;
    record.font = std::make_shared<const TFontChoice>(choice);
    bool ok = false;
    if (!answers_.empty() && std::holds_alternative<TFontAnswer>(answers_.front())) {
        const TFontAnswer& a = std::get<TFontAnswer>(answers_.front());
        ok = a.ok;
        if (ok) {
            std::string title = choice.title;
            bool effects = choice.allowEffects;
            TColorRef color = choice.color;
            choice = *a.choice;
            choice.title = title;
            choice.allowEffects = effects;
            if (!effects) choice.color = color; // without effects the dialog offers no colour
        }
        answers_.pop_front();
    } else {
        record.answered = false;
    }
    record.result = ok ? IdOk : IdCancel;
    records_.push_back(record);
    return ok;
}

} // namespace kv
