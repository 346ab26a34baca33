// How the interactions run a modal dialog: the Qt one shows it until it ends (and
// shows message boxes), the scripted one plays the script on its controls. They stand
// above the dialog, which hands itself to the installed interaction (TDialog::Execute).

#include "QtBridge.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/CommandTable.h"
#include "platform/Dialog.h"
#include "platform/Interaction.h"
#include "platform/Window.h"

namespace kv {

// The answer is found by comparing the clicked button with the pointers kept for each button made.
// A pointer left null stands for a button this box does not have, which is why each test first
// asks that clicked is set.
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
    // Escape picks the mildest answer the box offers: Cancel if present, else No, else OK. The
    // button is named outright, so a Yes/No box can be left with Escape too.
    box.setEscapeButton(cancel ? cancel : no ? no : ok);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == yes) return IdYes;
    if (clicked && clicked == no) return IdNo;
    if (clicked && clicked == ok) return IdOk;
    // Reached when Cancel was clicked or when no button was reported; the fallback then follows
    // the same order as the escape button, so a Yes/No box gives IdNo.
    if (cancel) return IdCancel;
    return no ? IdNo : IdOk;
}

// The result is read before Destroy, while the dialog still holds the state of its run. A dialog
// that cannot be created gives -1 and is not destroyed here.
int TQtInteraction::RunDialog(TDialog& dialog) {
    if (!dialog.CreateForModalRun()) return -1;
    // The dialog may have ended itself while being created; exec would then show a dialog that is
    // already over.
    if (!dialog.IsEnded())
        if (auto* d = qobject_cast<QDialog*>(dialog.Widget())) d->exec();
    int result = dialog.Result();
    dialog.Destroy();
    return result;
}

// Plays the waiting answer through the dialog's User methods, closes the dialog if the script did
// not, and keeps a record of what was seen.
int TScriptedInteraction::RunDialog(TDialog& dialog) {
    TInteractionRecord record;
    record.kind = TInteractionRecord::Kind::Dialog;
    record.name = dialog.ResourceName();
    TDialogScript script;
    // Just the front answer is looked at: one with an empty name fits whichever dialog comes, and
    // one for another dialog stays queued. Without a match the script stays empty and the dialog
    // is cancelled below.
    if (!answers_.empty() && std::holds_alternative<TDialogAnswer>(answers_.front()) &&
        (std::get<TDialogAnswer>(answers_.front()).name.empty() ||
         std::get<TDialogAnswer>(answers_.front()).name == dialog.ResourceName())) {
        script = std::get<TDialogAnswer>(answers_.front()).script;
        answers_.pop_front();
    } else {
        record.answered = false;
    }
    // The answer has been taken off the queue by now, so a dialog that cannot be created still
    // uses it up; the record shows -1 and lists no controls.
    if (!dialog.CreateForModalRun()) {
        record.result = -1;
        records_.push_back(record);
        return -1;
    }
    for (const TDialogScript::TStep& step : script.Steps()) {
        // A step may end the dialog, and the steps after it are then dropped.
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
            // The kind is settled before the click, so the control pointer is not used after the
            // dialog's own code has run.
            bool isButton = control && control->kind == TControlKind::Button;
            dialog.UserClick(step.id);
            // Every button click that leaves the dialog open is counted here, also for a button
            // that was not meant to close it.
            if (isButton && !dialog.IsEnded()) ++record.refusedCloses;
            break;
        }
        }
    }
    if (!dialog.IsEnded()) {
        // A dialog nobody answered is expected to be open still, so it is not marked as left open.
        record.leftOpen = record.answered;
        // Cancel goes through the dialog's own command first, so its handler runs; if that keeps
        // the dialog open, EndDialog ends it and the run cannot hang.
        dialog.Command(IdCancel);
        if (!dialog.IsEnded()) dialog.EndDialog(IdCancel);
    }
    // Caption, controls and result are copied before Destroy, so the record shows the dialog as it
    // stood at its end.
    record.caption = dialog.Caption();
    for (const TControl& c : dialog.Controls())
        record.controls.push_back({c.id, c.kind, c.text, c.checked, c.selection, c.scrollPos});
    record.result = dialog.Result();
    dialog.Destroy();
    records_.push_back(record);
    return record.result;
}

} // namespace kv
