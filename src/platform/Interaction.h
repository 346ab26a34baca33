#pragma once
// Every modal interaction with the user — message boxes, modal dialogs (prompts
// included) and, later, the common dialogs — passes through one replaceable
// object. The program installs the Qt implementation, which shows them; tests
// install the scripted one, which answers from a queue and records what was
// asked, so that no test ever waits for a user.

#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Controls.h"
#include "platform/MessageBox.h"

namespace kv {

class TWindow;
class TDialog;

struct TMessageRequest {
    std::string text;
    std::string caption;
    TMsgButtons buttons = TMsgButtons::Ok;
    TMsgIcon icon = TMsgIcon::None;
};

class TInteraction {
public:
    virtual ~TInteraction() = default;
    // Returns IdOk, IdCancel, IdYes or IdNo.
    virtual int MessageBox(TWindow* parent, const TMessageRequest& request) = 0;
    // Runs the dialog modally and returns its end code (TDialog::Execute calls it).
    virtual int RunDialog(TDialog& dialog) = 0;
};

// The installed implementation (the Qt one unless replaced).
TInteraction& Interaction();
// Installs an implementation and returns the previous one.
std::unique_ptr<TInteraction> SetInteraction(std::unique_ptr<TInteraction> interaction);

class TQtInteraction : public TInteraction {
public:
    int MessageBox(TWindow* parent, const TMessageRequest& request) override;
    int RunDialog(TDialog& dialog) override;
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
    enum class Kind { MessageBox, Dialog } kind = Kind::MessageBox;
    std::string caption;
    std::string text; // message boxes
    std::string name; // dialogs: the template's name
    TMsgButtons buttons = TMsgButtons::Ok;
    TMsgIcon icon = TMsgIcon::None;
    int result = 0;
    bool answered = true;                // false: the queue held no fitting answer
    bool leftOpen = false;               // dialogs: the script ran out with the dialog open
    int refusedCloses = 0;               // dialogs: button presses after which the dialog stayed open
    std::vector<TControlValue> controls; // dialogs: the controls when the dialog ended
    const TControlValue* Control(int id) const;
};

class TScriptedInteraction : public TInteraction {
public:
    // The next message box is answered with `result`.
    void AnswerMessage(int result);
    // The next dialog runs this script; a non-empty name must match the dialog's.
    TDialogScript& AnswerDialog(std::string expectedName = {});
    size_t PendingAnswers() const { return answers_.size(); }

    const std::vector<TInteractionRecord>& Records() const { return records_; }
    const TInteractionRecord* Last() const { return records_.empty() ? nullptr : &records_.back(); }
    void Clear();

    int MessageBox(TWindow* parent, const TMessageRequest& request) override;
    int RunDialog(TDialog& dialog) override;

private:
    struct TDialogAnswer {
        std::string name;
        TDialogScript script;
    };
    std::deque<std::variant<int, TDialogAnswer>> answers_;
    std::vector<TInteractionRecord> records_;
};

// The installed implementation when it is the scripted one, else nullptr.
TScriptedInteraction* ScriptedInteraction();

} // namespace kv
