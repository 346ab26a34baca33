#pragma once
// Every modal interaction with the user — message boxes, modal dialogs (prompts
// included) and the common dialogs (CommonDialogs.h, FontDialog.h) — passes through one replaceable
// object. The program installs the Qt implementation, which shows them; tests
// install the scripted one, which answers from a queue and records what was
// asked, so that no test ever waits for a user.

#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Controls.h"

namespace kv {

class TWindow;
class TDialog;
struct TFontChoice;
struct TPrinterChoice;

// What a message box shows (MessageBox.h).
enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TMsgIcon { None, Information, Question, Warning, Error };

// One filter of an open or save file dialog (CommonDialogs.h).
struct TFileFilter {
    std::string description;
    std::vector<std::string> patterns; // "*.kv2", ...
};

struct TMessageRequest {
    std::string text;
    std::string caption;
    TMsgButtons buttons = TMsgButtons::Ok;
    TMsgIcon icon = TMsgIcon::None;
};

struct TFileDialogRequest {
    bool save = false;
    std::string caption;
    std::vector<TFileFilter> filters;
    int filterIndex = 1; // 1-based
    std::string defaultExt;
    std::string initialPath;
};

struct TFileDialogResult {
    bool ok = false;
    std::string path; // as chosen; the caller adds the default extension
    int filterIndex = 1;
};

class TInteraction {
public:
    virtual ~TInteraction() = default;
    // Returns IdOk, IdCancel, IdYes or IdNo.
    virtual int MessageBox(TWindow* parent, const TMessageRequest& request) = 0;
    // Runs the dialog modally and returns its end code (TDialog::Execute calls it).
    virtual int RunDialog(TDialog& dialog) = 0;
    // The open or save file dialog. Base: cancelled.
    virtual TFileDialogResult FileDialog(TWindow* parent, const TFileDialogRequest& request);
    // The font dialog; true (and the choice updated) for OK. Base: cancelled.
    virtual bool FontDialog(TWindow* parent, TFontChoice& choice);
    // The printer set-up dialog from `choice`; true (and the choice updated) for
    // OK. Base: cancelled. (Printer.cpp)
    virtual bool PrinterSetupDialog(TWindow* parent, TPrinterChoice& choice);
};

// The installed implementation (the Qt one unless replaced).
TInteraction& Interaction();
// Installs an implementation and returns the previous one.
std::unique_ptr<TInteraction> SetInteraction(std::unique_ptr<TInteraction> interaction);

class TQtInteraction : public TInteraction {
public:
    int MessageBox(TWindow* parent, const TMessageRequest& request) override;
    int RunDialog(TDialog& dialog) override;
    TFileDialogResult FileDialog(TWindow* parent, const TFileDialogRequest& request) override;
    bool FontDialog(TWindow* parent, TFontChoice& choice) override;
    bool PrinterSetupDialog(TWindow* parent, TPrinterChoice& choice) override;
};

// --- scripted runs (tests) ---------------------------------------------------------

// What the user does in a dialog, step by step. Pressing a button that ends the
// dialog ends the script; when the steps run out with the dialog still open, the
// dialog is cancelled (its IdCancel command) and the record says so.
class TDialogScript {
public:
    struct TStep {
        enum class Kind { Type, Click, Select, Scroll } kind;
        int id;
        std::string text;
        int value = 0;
    };
    TDialogScript& Type(int id, std::string text);
    TDialogScript& Click(int id); // push buttons, check boxes, radio buttons
    TDialogScript& Press(int id) { return Click(id); }
    TDialogScript& Select(int id, int index);
    TDialogScript& Scroll(int id, int pos);
    const std::vector<TStep>& Steps() const { return steps_; }

private:
    std::vector<TStep> steps_;
};

struct TControlValue {
    int id = -1;
    TControlKind kind = TControlKind::Static;
    std::string text;
    bool checked = false;
    int selection = -1;
    int scrollPos = 0;
};

struct TInteractionRecord {
    enum class Kind { MessageBox, Dialog, OpenFile, SaveFile, Font } kind = Kind::MessageBox;
    std::string caption;
    std::string text; // message boxes
    std::string name; // dialogs: the template's name
    TMsgButtons buttons = TMsgButtons::Ok;
    TMsgIcon icon = TMsgIcon::None;
    int result = 0;
    bool answered = true;                    // false: the queue held no fitting answer
    bool leftOpen = false;                   // dialogs: the script ran out with the dialog open
    int refusedCloses = 0;                   // dialogs: button presses after which the dialog stayed open
    std::vector<TControlValue> controls;     // dialogs: the controls when the dialog ended
    TFileDialogRequest file;                 // file dialogs: what was asked
    std::string path;                        // file dialogs: the path answered
    std::shared_ptr<const TFontChoice> font; // font dialog: the choice offered
    const TControlValue* Control(int id) const;
};

class TScriptedInteraction : public TInteraction {
public:
    // The next message box is answered with `result`.
    void AnswerMessage(int result);
    // The next dialog runs this script; a non-empty name must match the dialog's.
    TDialogScript& AnswerDialog(std::string expectedName = {});
    // The next file dialog (open or save) chooses this path (filter index 0: keep the one shown).
    void AnswerFile(std::string path, int filterIndex = 0);
    void AnswerFileCancel();
    // The next font dialog ends with OK and this choice, or is cancelled.
    void AnswerFont(const TFontChoice& choice);
    void AnswerFontCancel();
    size_t PendingAnswers() const { return answers_.size(); }

    const std::vector<TInteractionRecord>& Records() const { return records_; }
    const TInteractionRecord* Last() const { return records_.empty() ? nullptr : &records_.back(); }
    void Clear();

    int MessageBox(TWindow* parent, const TMessageRequest& request) override;
    int RunDialog(TDialog& dialog) override;
    TFileDialogResult FileDialog(TWindow* parent, const TFileDialogRequest& request) override;
    bool FontDialog(TWindow* parent, TFontChoice& choice) override;

private:
    struct TDialogAnswer {
        std::string name;
        TDialogScript script;
    };
    struct TFileAnswer {
        bool ok;
        std::string path;
        int filterIndex;
    };
    struct TFontAnswer {
        bool ok;
        std::shared_ptr<const TFontChoice> choice;
    };
    std::deque<std::variant<int, TDialogAnswer, TFileAnswer, TFontAnswer>> answers_;
    std::vector<TInteractionRecord> records_;
};

// The installed implementation when it is the scripted one, else nullptr.
TScriptedInteraction* ScriptedInteraction();

} // namespace kv
