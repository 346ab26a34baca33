/*
 * Runs a dialog described by a template: the template tree is flattened into controls_, a list of
 * records that stays the authority on each control's text, state and selection, whether or not
 * widgets exist. CreateWidget builds Qt widgets from the same tree, matching them to the records
 * by position, and Push copies a record into its widget. Setters change the record first and then
 * push it. Signals from the widgets travel the other way, into the record and on to the Ev hooks
 * or Command, and most of them are ignored while pushing_ is set. The User methods perform the
 * user's actions on the records, so they work without widgets too.
 */
#include "platform/Dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "QtBridge.h"
#include "platform/Interaction.h"
#include "platform/Keys.h"
#include "qt/FontQt.h"

namespace kv {

// CustomizeWindowHint switches off the default title bar hints, so only the title, the system menu
// and the close button listed here are asked for.
Qt::WindowFlags DialogWindowFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

// Cuts after `limit` characters without splitting one: a byte whose top bits are not 10 starts a
// character, and the loop stops at the start of the first one too many. With "aéb" and limit 2,
// characters start at bytes 0, 1 and 3, so the cut falls at byte 3 and "aé" stays whole. A limit
// of zero or less means no limit.
std::string LimitUtf8(std::string_view text, int limit) {
    if (limit <= 0) return std::string(text);
    int count = 0;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == limit) break;
            ++count;
        }
    }
    return std::string(text.substr(0, i));
}

namespace {

const TDialogTemplate* TemplateOf(const std::string& name) {
    return FindDialogTemplate(name);
}

// Lists the controls parent first, then children, leaving out Row nodes but keeping what they
// contain. TDialogWidgets::Make counts through the result in this same order, so a change to the
// order here needs the same change in Build and BuildAbsolute. Those two descend only into rows
// and group boxes; children under any other kind would shift every later index.
void Flatten(const std::vector<TControlTemplate>& nodes, std::vector<TControl>& out) {
    for (const TControlTemplate& node : nodes) {
        if (node.kind != TControlKind::Row) {
            TControl c;
            c.kind = node.kind;
            c.id = node.id;
            c.flags = node.flags;
            c.text = node.text;
            c.checked = node.flags & CfChecked;
            c.enabled = !(node.flags & CfDisabled);
            c.visible = !(node.flags & CfHidden);
            // A combo box starts with an empty text whatever the template says.
            if (node.kind == TControlKind::ComboBox) c.text.clear();
            out.push_back(std::move(c));
        }
        Flatten(node.children, out);
    }
}

// Windows-style "&x" mnemonics shown without the marker.
QString PlainText(const std::string& text) {
    QString s = QString::fromStdString(text);
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // Skips the marker and takes the next character as it is, so "&&" shows one '&' ("A&&B"
        // becomes "A&B"). An '&' at the very end has nothing to mark and is kept.
        if (s[i] == '&' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

// Hands the function keys typed in an edit to the dialog; the edit itself has no
// use for them.
class TEditKeyFilter : public QObject {
public:
    TEditKeyFilter(std::function<bool(int)> handler, QObject* parent)
        : QObject(parent), handler_(std::move(handler)) {
        // WidgetDestroyed looks filters up by this name among the edit's direct children, so both
        // the name and the parent matter.
        setObjectName(ObjectName);
    }
    // The filter has no meta-object of its own: found by name.
    static constexpr const char* ObjectName = "kv-edit-key-filter";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        auto* k = static_cast<QKeyEvent*>(event);
        // Only plain F1 to F12 are of interest; with Shift, Ctrl or any other modifier the key
        // takes its normal way.
        if (k->key() < Qt::Key_F1 || k->key() > Qt::Key_F12 || k->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // the edit, not a window shortcut, gets the key
            return true;
        }
        // Maps Qt's key codes to ours by offset, so F3 becomes KeyF1 + 2. Returning true swallows
        // the key; false lets it go on to the edit.
        return handler_(KeyF1 + (k->key() - Qt::Key_F1));
    }

private:
    std::function<bool(int)> handler_;
};

// For these lists marks holds one entry per item and is the real selection, while selection is
// only the current row. For other controls marks is not used and selection is the whole answer.
bool IsMultiSelect(const TControl& c) {
    return c.kind == TControlKind::ListBox && (c.flags & CfMultiSelect);
}

// The kinds that Build puts in one form row with a Static standing directly before them.
bool IsField(TControlKind kind) {
    return kind == TControlKind::Edit || kind == TControlKind::MaskedEdit || kind == TControlKind::ComboBox ||
           kind == TControlKind::ListBox || kind == TControlKind::ScrollBar;
}

} // namespace

// Builds the native controls of a dialog and wires their signals.
struct TDialogWidgets {
    // The signal handlers below capture this dialog by reference and the control's index, not the
    // builder, which is a local of CreateWidget and is gone before the user can act.
    TDialog& dialog;
    size_t next = 0; // index into dialog.controls_, in template order

    QWidget* Make(QWidget* parent, const TControlTemplate& node) {
        // Nothing checks that node and record belong together; the pairing rests on calling Make
        // once per non-Row node in the order Flatten used.
        size_t index = next++;
        TControl& c = dialog.controls_[index];
        QWidget* w = nullptr;
        switch (c.kind) {
        case TControlKind::Static:
            w = new QLabel(PlainText(c.text), parent);
            break;
        case TControlKind::Edit:
        case TControlKind::MaskedEdit:
            if (c.flags & CfMultiLine) {
                auto* e = new QPlainTextEdit(parent);
                e->setReadOnly(c.flags & CfReadOnly);
                // textChanged also fires when Push sets the text, so without the pushing_ test the
                // program's own changes would come back as user input.
                QObject::connect(e, &QPlainTextEdit::textChanged, e, [&dialog = dialog, index, e] {
                    if (dialog.pushing_) return;
                    dialog.controls_[index].text = e->toPlainText().toStdString();
                    dialog.EvControlChanged(dialog.controls_[index].id);
                });
                w = e;
            } else {
                auto* e = new QLineEdit(parent);
                if (c.kind == TControlKind::MaskedEdit) e->setEchoMode(QLineEdit::Password);
                e->setReadOnly(c.flags & CfReadOnly);
                QObject::connect(e, &QLineEdit::textEdited, e,
                                 [&dialog = dialog, index](const QString& text) {
                                     if (dialog.pushing_) return;
                                     dialog.controls_[index].text = text.toStdString();
                                     dialog.EvControlChanged(dialog.controls_[index].id);
                                 });
                // A stored caret of -1 means the end of the text. The cursor moves that setText
                // causes during a push are ignored, so -1 survives until the user really moves the
                // cursor.
                QObject::connect(e, &QLineEdit::cursorPositionChanged, e,
                                 [&dialog = dialog, index](int, int now) {
                                     if (!dialog.pushing_) dialog.controls_[index].caret = now;
                                 });
                // The edit is the filter's parent, so the filter is deleted along with it.
                e->installEventFilter(new TEditKeyFilter(
                    [&dialog = dialog, index](int key) {
                        return dialog.EvEditKey(dialog.controls_[index].id, key);
                    },
                    e));
                w = e;
            }
            break;
        case TControlKind::CheckBox:
        case TControlKind::Radio:
        case TControlKind::Button: {
            QAbstractButton* b = nullptr;
            if (c.kind == TControlKind::CheckBox) {
                b = new QCheckBox(QString::fromStdString(c.text), parent);
            } else if (c.kind == TControlKind::Radio) {
                b = new QRadioButton(QString::fromStdString(c.text), parent);
                b->setAutoExclusive(false); // groups follow the template, not the widget tree
            } else {
                auto* p = new QPushButton(QString::fromStdString(c.text), parent);
                p->setDefault(c.flags & CfDefault);
                // In a QDialog a push button is auto-default unless told otherwise and would take
                // over Enter when focused; turning that off leaves Enter to the template's default
                // button.
                p->setAutoDefault(c.flags & CfDefault);
                b = p;
            }
            // clicked comes from user action and not from setChecked. The widget has already
            // toggled by now, which is what the `true` tells Clicked.
            QObject::connect(b, &QAbstractButton::clicked, b, [&dialog = dialog, index] {
                if (!dialog.pushing_) dialog.Clicked(dialog.controls_[index], true);
            });
            w = b;
            break;
        }
        case TControlKind::ListBox: {
            auto* l = new QListWidget(parent);
            if (c.flags & CfSorted) l->setSortingEnabled(false); // the model keeps the order
            if (IsMultiSelect(c)) {
                l->setSelectionMode(QAbstractItemView::ExtendedSelection);
                QObject::connect(l, &QListWidget::itemSelectionChanged, l, [&dialog = dialog, index, l] {
                    if (dialog.pushing_) return;
                    TControl& control = dialog.controls_[index];
                    // The marks are rebuilt in full from the widget, since the signal does not say
                    // which rows changed. Both counts bound the loop in case the widget and the
                    // items differ in length.
                    control.marks.assign(control.items.size(), 0);
                    for (int row = 0; row < l->count() && row < static_cast<int>(control.marks.size()); ++row)
                        control.marks[row] = l->item(row)->isSelected();
                    control.selection = l->currentRow();
                    dialog.EvControlChanged(control.id);
                });
            } else {
                QObject::connect(l, &QListWidget::currentRowChanged, l, [&dialog = dialog, index](int row) {
                    if (dialog.pushing_) return;
                    dialog.controls_[index].selection = row;
                    dialog.EvControlChanged(dialog.controls_[index].id);
                });
            }
            QObject::connect(l, &QListWidget::itemDoubleClicked, l, [&dialog = dialog, index] {
                dialog.EvListDoubleClick(dialog.controls_[index].id);
            });
            w = l;
            break;
        }
        case TControlKind::ComboBox: {
            auto* cb = new QComboBox(parent);
            cb->setEditable(!(c.flags & CfDropList));
            // The items are the dialog code's: Enter in the edit field must not add
            // the typed text to the list behind its back.
            cb->setInsertPolicy(QComboBox::NoInsert);
            // Adding or removing rows can change the current index by itself; pushing_ keeps such
            // changes out of the record.
            QObject::connect(cb, &QComboBox::currentIndexChanged, cb, [&dialog = dialog, index](int row) {
                if (dialog.pushing_) return;
                dialog.controls_[index].selection = row;
                dialog.EvControlChanged(dialog.controls_[index].id);
            });
            QObject::connect(cb, &QComboBox::editTextChanged, cb,
                             [&dialog = dialog, index](const QString& text) {
                                 if (dialog.pushing_) return;
                                 dialog.controls_[index].text = text.toStdString();
                             });
            w = cb;
            break;
        }
        case TControlKind::ScrollBar: {
            auto* s = new QScrollBar(c.flags & CfVertical ? Qt::Vertical : Qt::Horizontal, parent);
            // During a drag each step reports EvControlChanged, and EvScrollEnded follows once
            // from sliderReleased. Any other change by the user, such as an arrow click, reports
            // both here.
            QObject::connect(s, &QScrollBar::valueChanged, s, [&dialog = dialog, index, s](int value) {
                if (dialog.pushing_) return;
                dialog.controls_[index].scrollPos = value;
                dialog.EvControlChanged(dialog.controls_[index].id);
                // A click on an arrow or the trough is a whole scroll; a drag ends on release.
                if (!s->isSliderDown()) dialog.EvScrollEnded(dialog.controls_[index].id);
            });
            QObject::connect(s, &QScrollBar::sliderReleased, s,
                             [&dialog = dialog, index] { dialog.EvScrollEnded(dialog.controls_[index].id); });
            w = s;
            break;
        }
        case TControlKind::GroupBox:
            w = new QGroupBox(PlainText(c.text), parent);
            break;
        case TControlKind::Row:
            break;
        }
        // From here on Push reaches the widget. The signals are connected already, but pushing_
        // mutes those the first push sets off.
        c.widget = w;
        // A negative x means the template gives no position and the layout places the control.
        if (node.x >= 0) w->setGeometry(node.x, node.y, node.width, node.height);
        dialog.Push(c);
        return w;
    }

    // Absolute placement: every control at its coordinates.
    void BuildAbsolute(QWidget* parent, const std::vector<TControlTemplate>& nodes) {
        for (const TControlTemplate& node : nodes) {
            if (node.kind == TControlKind::Row) {
                // A row has no widget of its own, and its children keep coordinates relative to
                // the same parent.
                BuildAbsolute(parent, node.children);
                continue;
            }
            QWidget* w = Make(parent, node);
            // The children become siblings of the group box, not its children, so their
            // coordinates count from the dialog's corner. Made after the box, they are stacked
            // above it.
            if (node.kind == TControlKind::GroupBox) BuildAbsolute(parent, node.children);
            (void)w;
        }
    }

    // Layout placement: labels with their fields in aligned rows, consecutive
    // buttons side by side, everything else one below the other.
    void Build(QWidget* parent, QBoxLayout* layout, const std::vector<TControlTemplate>& nodes) {
        // Pairing labels with fields and gathering buttons happen only in a vertical layout;
        // inside a Row each control simply goes beside the previous one.
        bool vertical = layout->direction() == QBoxLayout::TopToBottom;
        // form and buttons are the run still being filled, and null means the next label or button
        // opens a new one. For example Static, Edit, Static, ListBox, Button, Button, CheckBox
        // gives one form of two rows, one line of two buttons and then the check box.
        QFormLayout* form = nullptr;
        QHBoxLayout* buttons = nullptr;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const TControlTemplate& node = nodes[i];
            if (node.kind == TControlKind::Row) {
                form = nullptr, buttons = nullptr;
                auto* row = new QHBoxLayout();
                layout->addLayout(row);
                Build(parent, row, node.children);
                continue;
            }
            if (node.kind == TControlKind::GroupBox) {
                form = nullptr, buttons = nullptr;
                QWidget* box = Make(parent, node);
                auto* inner = new QVBoxLayout(box);
                // Unlike in absolute placement, the children get the box itself as parent and live
                // in its own layout.
                Build(box, inner, node.children);
                layout->addWidget(box);
                continue;
            }
            // Looks one node ahead, so of two labels in a row before a field only the second is
            // paired; the first stands alone.
            if (vertical && node.kind == TControlKind::Static && i + 1 < nodes.size() &&
                IsField(nodes[i + 1].kind)) {
                buttons = nullptr;
                if (!form) {
                    form = new QFormLayout();
                    layout->addLayout(form);
                }
                auto* label = static_cast<QLabel*>(Make(parent, node));
                QWidget* field = Make(parent, nodes[i + 1]);
                // Make pushed the label while it had no buddy, so its '&' was stripped. The raw
                // text goes back in because with a buddy Qt turns the marker into a shortcut that
                // focuses the field. Push makes the same distinction later on.
                label->setText(QString::fromStdString(node.text));
                label->setBuddy(field);
                form->addRow(label, field);
                // The field has been made already; without this step it would be made twice and
                // every later index would be off by one.
                ++i;
                continue;
            }
            if (vertical && node.kind == TControlKind::Button) {
                form = nullptr;
                if (!buttons) {
                    buttons = new QHBoxLayout();
                    // The stretch comes first and takes the spare width, which moves the buttons
                    // to the far end of the line.
                    buttons->addStretch();
                    layout->addLayout(buttons);
                }
                buttons->addWidget(Make(parent, node));
                continue;
            }
            form = nullptr, buttons = nullptr;
            layout->addWidget(Make(parent, node));
        }
    }
};

// The base class is initialised before any member, so the caption is looked up from the parameter
// before it is moved from. template_ reads resourceName_, which must therefore be declared before
// it. An unknown name gives an empty caption, a null template_ and no controls.
TDialog::TDialog(TWindow* parent, std::string resourceName)
    : TWindow(parent, TemplateOf(resourceName) ? TemplateOf(resourceName)->caption : std::string()),
      resourceName_(std::move(resourceName)), template_(TemplateOf(resourceName_)) {
    if (template_) Flatten(template_->controls, controls_);
    // Radio buttons: a group starts with a GROUP flag or after any other control.
    int group = -1;
    // Controls are taken in flattened order, so even a label between two radio buttons splits
    // them. Radio, Radio, CheckBox, Radio gives groups 0, 0 and 1; a GROUP flag on the second
    // would give 0, 1 and 2.
    bool previousRadio = false;
    for (TControl& c : controls_) {
        if (c.kind == TControlKind::Radio) {
            if (!previousRadio || (c.flags & CfGroup)) ++group;
            c.radioGroup = group;
            previousRadio = true;
        } else {
            previousRadio = false;
        }
    }
}

TDialog::~TDialog() {
    // Has to happen in this body, while controls_ and the overrides of this class still exist; in
    // the base destructor both are gone.
    Destroy();
}

void TDialog::SetupCommands(TCommandTable& table) {
    TWindow::SetupCommands(table);
    table.On(IdOk, &TDialog::CmOk);
    table.On(IdCancel, &TDialog::CmCancel);
}

QWidget* TDialog::CreateWidget(QWidget* parentWidget) {
    auto* bridge = new TDialogBridge(this, parentWidget);
    // A fresh builder starts again at index 0. Since Make pushes every record, texts and states
    // set before the widget existed appear in it.
    TDialogWidgets builder{*this};
    if (template_) {
        if (template_->HasCoordinates()) {
            builder.BuildAbsolute(bridge, template_->controls);
            if (template_->width > 0) bridge->resize(template_->width, template_->height);
        } else {
            auto* layout = new QVBoxLayout(bridge);
            builder.Build(bridge, layout, template_->controls);
            // Measured only now, when all controls are in the layout.
            bridge->adjustSize();
        }
    }
    return bridge;
}

void TDialog::WidgetDestroyed() {
    // The widgets are deleted later, from the event loop, and may outlive this
    // object; until then nothing of theirs may reach it: their signals and key
    // filters call into the dialog.
    for (TControl& c : controls_) {
        if (c.widget) {
            c.widget->blockSignals(true);
            qDeleteAll(
                c.widget->findChildren<QObject*>(TEditKeyFilter::ObjectName, Qt::FindDirectChildrenOnly));
        }
        // With no widget Push returns at once, so the getters and setters go on working on the
        // records.
        c.widget = nullptr;
    }
}

void TDialog::AdjustSize() {
    // A template with coordinates has a fixed layout and keeps its size.
    if (!Widget() || (template_ && template_->HasCoordinates())) return;
    Widget()->adjustSize();
}

bool TDialog::CreateForModalRun() {
    // Set before Create, so that an EndDialog called while the dialog is being created already
    // takes the modal path.
    modal_ = true;
    ended_ = false;
    return Create();
}

TDialog* TDialog::RunningModal() {
    // The cast is unchecked: it holds as long as only dialogs are passed to BeginModalRun, as
    // Execute does. Null stays null.
    return static_cast<TDialog*>(InnermostModalRun());
}

int TDialog::Execute() {
    // -1 tells the caller that there is no template and nothing was run.
    if (!template_) return -1;
    modal_ = true;
    ended_ = false;
    // Stands as the result unless EndDialog sets another.
    result_ = IdCancel;
    // BeginModalRun and EndModalRun must stay paired around the run, because RunningModal reads
    // the innermost entry.
    BeginModalRun(this);
    int result = Interaction().RunDialog(*this);
    EndModalRun(this);
    modal_ = false;
    return result;
}

void TDialog::EndDialog(int code) {
    result_ = code;
    ended_ = true;
    // A modal dialog only finishes its QDialog here, and Execute returns afterwards; a modeless
    // one is destroyed on the spot. Without a widget, the modal case just leaves result_ and
    // ended_ for whoever runs the dialog.
    if (modal_) {
        if (auto* d = qobject_cast<QDialog*>(Widget())) d->done(code);
    } else {
        Destroy();
    }
}

void TDialog::CmOk() {
    // OK can be refused by CanClose; CmCancel does not ask.
    if (CanClose()) EndDialog(IdOk);
}

void TDialog::CmCancel() {
    EndDialog(IdCancel);
}

void TDialog::EvControlChanged(int) {}
void TDialog::EvListDoubleClick(int) {}
// False leaves the key to the edit field, see TEditKeyFilter.
bool TDialog::EvEditKey(int, int) {
    return false;
}
void TDialog::EvScrollEnded(int) {}

// --- controls ---------------------------------------------------------------------------

TControl* TDialog::Find(int id) {
    for (TControl& c : controls_)
        if (c.id == id) return &c;
    return nullptr;
}

const TControl* TDialog::Find(int id) const {
    for (const TControl& c : controls_)
        if (c.id == id) return &c;
    return nullptr;
}

void TDialog::Push(TControl& c) {
    QWidget* w = c.widget;
    if (!w) return;
    // This is a flag and not a counter: it is false after any Push. Code that guards its own
    // widget calls with it must finish them before calling Push, as AddString and DeleteString do.
    pushing_ = true;
    switch (c.kind) {
    case TControlKind::Static:
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->buddy()) l->setText(PlainText(c.text));
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) l->setText(QString::fromStdString(c.text));
        break;
    case TControlKind::Edit:
    case TControlKind::MaskedEdit:
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The limit goes in before the text, because setText cuts to the maximum in force at
            // that moment. A limit of 0 becomes 32767, the QLineEdit default.
            e->setMaxLength(c.limit > 0 ? c.limit : 32767);
            // Setting the text moves the cursor and drops the undo history, so it is done only
            // when the text really differs. That matters because Push also runs for unrelated
            // changes such as enabling.
            if (e->text().toStdString() != c.text) e->setText(QString::fromStdString(c.text));
            if (c.caret >= 0 && e->cursorPosition() != c.caret) e->setCursorPosition(c.caret);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            if (p->toPlainText().toStdString() != c.text) p->setPlainText(QString::fromStdString(c.text));
        }
        break;
    case TControlKind::CheckBox:
    case TControlKind::Radio:
    case TControlKind::Button: {
        auto* b = static_cast<QAbstractButton*>(w);
        b->setText(QString::fromStdString(c.text));
        if (c.kind != TControlKind::Button) b->setChecked(c.checked);
        break;
    }
    case TControlKind::ListBox: {
        auto* l = static_cast<QListWidget*>(w);
        // Only the counts are compared. Replacing a string without changing the count would not
        // show; code that does so has to update the widget itself.
        if (l->count() != static_cast<int>(c.items.size())) {
            l->clear();
            for (const std::string& item : c.items)
                l->addItem(QString::fromStdString(item));
        }
        if (IsMultiSelect(c)) {
            for (int row = 0; row < l->count() && row < static_cast<int>(c.marks.size()); ++row)
                l->item(row)->setSelected(c.marks[row] != 0);
            // NoUpdate moves the current row without touching the selection just set from the
            // marks.
            if (c.selection >= 0) l->setCurrentRow(c.selection, QItemSelectionModel::NoUpdate);
        } else {
            l->setCurrentRow(c.selection);
        }
        break;
    }
    case TControlKind::ComboBox: {
        auto* cb = static_cast<QComboBox*>(w);
        if (cb->count() != static_cast<int>(c.items.size())) {
            cb->clear();
            for (const std::string& item : c.items)
                cb->addItem(QString::fromStdString(item));
        }
        cb->setCurrentIndex(c.selection);
        // Must follow setCurrentIndex, which puts the chosen item's text into the edit field; in
        // this order a typed text that matches no item survives.
        if (cb->isEditable()) cb->setEditText(QString::fromStdString(c.text));
        break;
    }
    case TControlKind::ScrollBar: {
        auto* s = static_cast<QScrollBar*>(w);
        // The range comes first because setValue clamps to the range in force.
        s->setRange(c.scrollMin, c.scrollMax);
        s->setPageStep(c.scrollPage);
        s->setValue(c.scrollPos);
        break;
    }
    case TControlKind::GroupBox:
        static_cast<QGroupBox*>(w)->setTitle(PlainText(c.text));
        break;
    case TControlKind::Row:
        break;
    }
    if (c.font) w->setFont(ToQFont(*c.font));
    w->setEnabled(c.enabled);
    w->setVisible(c.visible);
    pushing_ = false;
}

void TDialog::PushGroup(int group) {
    for (TControl& c : controls_)
        if (c.kind == TControlKind::Radio && c.radioGroup == group) Push(c);
}

// For an unknown id the getters answer with a neutral value: an empty string, false, or 0 or -1
// for numbers.
std::string TDialog::GetItemText(int id) const {
    const TControl* c = Find(id);
    return c ? c->text : std::string();
}

void TDialog::SetItemText(int id, std::string_view text) {
    if (TControl* c = Find(id)) {
        c->text = std::string(text);
        // Sends the caret to the end of the new text, since an old position may lie beyond it.
        c->caret = -1;
        Push(*c);
    }
}

void TDialog::SetTextLimit(int id, int maxChars) {
    if (TControl* c = Find(id)) {
        c->limit = std::max(maxChars, 0);
        Push(*c);
    }
}

bool TDialog::IsChecked(int id) const {
    const TControl* c = Find(id);
    return c && c->checked;
}

void TDialog::SetCheck(int id, bool on) {
    TControl* c = Find(id);
    if (!c) return;
    // Checking a radio button clears its whole group first and then pushes every member.
    // Unchecking one takes the plain path below and can leave the group with none checked.
    if (c->kind == TControlKind::Radio && on) {
        for (TControl& other : controls_)
            if (other.kind == TControlKind::Radio && other.radioGroup == c->radioGroup) other.checked = false;
        c->checked = true;
        PushGroup(c->radioGroup);
        return;
    }
    c->checked = on;
    Push(*c);
}

void TDialog::EnableItem(int id, bool on) {
    if (TControl* c = Find(id)) {
        c->enabled = on;
        Push(*c);
    }
}

bool TDialog::IsItemEnabled(int id) const {
    const TControl* c = Find(id);
    return c && c->enabled;
}

void TDialog::ShowItem(int id, bool on) {
    if (TControl* c = Find(id)) {
        c->visible = on;
        Push(*c);
    }
}

bool TDialog::IsItemVisible(int id) const {
    const TControl* c = Find(id);
    return c && c->visible;
}

void TDialog::SetFocusItem(int id) {
    // Remembered even when there is no widget to focus yet.
    focusId_ = id;
    if (TControl* c = Find(id); c && c->widget) c->widget->setFocus();
}

void TDialog::ClearList(int id) {
    if (TControl* c = Find(id)) {
        c->items.clear();
        c->marks.clear();
        c->selection = -1;
        Push(*c);
    }
}

int TDialog::AddString(int id, std::string_view text) {
    TControl* c = Find(id);
    if (!c) return -1;
    auto pos = c->items.end();
    // upper_bound puts a new string after its equals and compares bytes, so upper case ASCII sorts
    // before lower case. It relies on the items being sorted already.
    if (c->flags & CfSorted) pos = std::upper_bound(c->items.begin(), c->items.end(), std::string(text));
    // Taken before the insert, which invalidates pos.
    int index = static_cast<int>(pos - c->items.begin());
    c->items.insert(pos, std::string(text));
    if (IsMultiSelect(*c)) c->marks.insert(c->marks.begin() + index, 0);
    // Keeps the same item selected: with {a, c} and c selected (1), adding b at 1 moves the
    // selection to 2. An empty selection of -1 is below every index and stays.
    if (c->selection >= index) ++c->selection;
    // The row goes straight into the widget so that the counts agree and Push does not rebuild the
    // whole list. Any current row Qt picks on its own meanwhile is ignored, and Push then sets the
    // right one.
    pushing_ = true;
    if (auto* l = qobject_cast<QListWidget*>(c->widget))
        l->insertItem(index, QString::fromUtf8(text.data(), text.size()));
    if (auto* cb = qobject_cast<QComboBox*>(c->widget))
        cb->insertItem(index, QString::fromUtf8(text.data(), text.size()));
    pushing_ = false;
    Push(*c);
    return index;
}

int TDialog::ItemCount(int id) const {
    const TControl* c = Find(id);
    return c ? static_cast<int>(c->items.size()) : 0;
}

std::string TDialog::ItemString(int id, int index) const {
    const TControl* c = Find(id);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return std::string();
    return c->items[index];
}

int TDialog::GetSelIndex(int id) const {
    const TControl* c = Find(id);
    return c ? c->selection : -1;
}

void TDialog::SetSelIndex(int id, int index) {
    if (TControl* c = Find(id)) {
        // Any index outside the list means no selection. A combo box then keeps its text, while a
        // valid index replaces it with the item.
        c->selection = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
        if (c->kind == TControlKind::ComboBox && c->selection >= 0) c->text = c->items[c->selection];
        Push(*c);
    }
}

void TDialog::DeleteString(int id, int index) {
    TControl* c = Find(id);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return;
    c->items.erase(c->items.begin() + index);
    if (index < static_cast<int>(c->marks.size())) c->marks.erase(c->marks.begin() + index);
    // With item 3 selected, deleting item 1 makes the selection 2, and deleting item 3 itself
    // leaves none.
    if (c->selection == index)
        c->selection = -1;
    else if (c->selection > index)
        --c->selection;
    pushing_ = true;
    // takeItem hands the item over to the caller, who has to delete it.
    if (auto* l = qobject_cast<QListWidget*>(c->widget)) delete l->takeItem(index);
    if (auto* cb = qobject_cast<QComboBox*>(c->widget)) cb->removeItem(index);
    pushing_ = false;
    Push(*c);
}

std::vector<int> TDialog::GetSelIndices(int id) const {
    std::vector<int> out;
    const TControl* c = Find(id);
    if (!c) return out;
    // A single-selection list gives one index or none; a multi-selection list gives the marked
    // rows in ascending order.
    if (!IsMultiSelect(*c)) {
        if (c->selection >= 0) out.push_back(c->selection);
        return out;
    }
    for (size_t i = 0; i < c->marks.size(); ++i)
        if (c->marks[i]) out.push_back(static_cast<int>(i));
    return out;
}

void TDialog::SetItemSelected(int id, int index, bool on) {
    TControl* c = Find(id);
    if (!c) return;
    if (!IsMultiSelect(*c)) {
        if (on) SetSelIndex(id, index);
        return;
    }
    // A negative index clears all marks whatever `on` says, and leaves the current row alone.
    if (index < 0) {
        std::fill(c->marks.begin(), c->marks.end(), 0);
    } else if (index < static_cast<int>(c->marks.size())) {
        c->marks[index] = on;
        c->selection = index;
    }
    Push(*c);
}

void TDialog::SetItemFont(int id, const TLogFont& font) {
    if (TControl* c = Find(id)) {
        c->font = font;
        Push(*c);
    }
}

const TLogFont* TDialog::ItemFont(int id) const {
    const TControl* c = Find(id);
    return c && c->font ? &*c->font : nullptr;
}

void TDialog::InsertItemText(int id, std::string_view text) {
    TControl* c = Find(id);
    if (!c) return;
    auto chars = [](std::string_view s) {
        int n = 0;
        for (char ch : s)
            n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        return n;
    };
    // The caret counts characters, the text holds UTF-8.
    size_t at = c->text.size();
    // Finds the byte where character number `caret` starts. In "aéb" caret 2 is byte 3, since é
    // takes two bytes. A caret of -1, or one past the last character, leaves the insertion at the
    // end.
    if (c->caret >= 0) {
        int n = 0;
        for (size_t i = 0; i < c->text.size(); ++i) {
            if ((static_cast<unsigned char>(c->text[i]) & 0xC0) == 0x80) continue;
            if (n == c->caret) {
                at = i;
                break;
            }
            ++n;
        }
    }
    // As typing does, the limit keeps what is there and cuts what comes in.
    std::string inserted(text);
    if (c->limit > 0) {
        const int room = c->limit - chars(c->text);
        // A full field is handled apart because LimitUtf8 reads 0 as "no limit". With "aéb", limit
        // 4 and caret 2, inserting "xy" has room for 1, which gives "aéxb" and caret 3.
        inserted = room > 0 ? LimitUtf8(text, room) : std::string();
    }
    const std::string before = c->text.substr(0, at);
    // Counted from the text before the insertion point, so a caret that was -1 or too large
    // becomes a real position.
    c->caret = chars(before) + chars(inserted);
    c->text = before + inserted + c->text.substr(at);
    Push(*c);
}

void TDialog::SetCaret(int id, int pos) {
    if (TControl* c = Find(id)) {
        c->caret = pos;
        Push(*c);
    }
}

void TDialog::SelectItemText(int id) {
    if (TControl* c = Find(id))
        if (auto* e = qobject_cast<QLineEdit*>(c->widget)) e->selectAll();
}

int TDialog::Caret(int id) const {
    const TControl* c = Find(id);
    if (!c) return -1;
    // -1 stands for the end of the text and is turned into its length in characters.
    if (c->caret >= 0) return c->caret;
    int chars = 0;
    for (char ch : c->text)
        chars += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return chars;
}

void TDialog::SetScrollRange(int id, int low, int high) {
    if (TControl* c = Find(id)) {
        c->scrollMin = low;
        // Keeps scrollMin <= scrollMax, which std::clamp requires here and in SetScrollPos. A
        // range of 10 to 3 becomes 10 to 10, and the position 10.
        c->scrollMax = std::max(low, high);
        c->scrollPos = std::clamp(c->scrollPos, c->scrollMin, c->scrollMax);
        Push(*c);
    }
}

void TDialog::SetScrollPos(int id, int pos) {
    if (TControl* c = Find(id)) {
        c->scrollPos = std::clamp(pos, c->scrollMin, c->scrollMax);
        Push(*c);
    }
}

void TDialog::SetScrollPage(int id, int page) {
    if (TControl* c = Find(id)) {
        c->scrollPage = std::max(page, 1);
        Push(*c);
    }
}

int TDialog::GetScrollPage(int id) const {
    const TControl* c = Find(id);
    return c ? c->scrollPage : 0;
}

int TDialog::GetScrollPos(int id) const {
    const TControl* c = Find(id);
    return c ? c->scrollPos : 0;
}

// --- the user's actions ---------------------------------------------------------------

void TDialog::UserTypeText(int id, std::string_view text) {
    TControl* c = Find(id);
    // Does what a user could do: a disabled, hidden or read-only control takes no input. The other
    // User methods likewise refuse disabled and hidden controls.
    if (!c || !c->enabled || !c->visible || (c->flags & CfReadOnly)) return;
    // The text replaces the old one and is not appended. The limit applies to edits and not to a
    // combo box.
    c->text = c->kind == TControlKind::ComboBox ? std::string(text) : LimitUtf8(text, c->limit);
    c->caret = -1;
    Push(*c);
    // Push mutes the widget's signals, so the change has to be reported here; UserSelect and
    // UserScroll do the same.
    EvControlChanged(id);
}

void TDialog::UserClick(int id) {
    TControl* c = Find(id);
    if (!c || !c->enabled || !c->visible) return;
    Clicked(*c, false);
}

void TDialog::Clicked(TControl& c, bool fromWidget) {
    int id = c.id;
    switch (c.kind) {
    case TControlKind::Button:
        Command(id);
        return;
    case TControlKind::CheckBox:
        // A click on the widget has already toggled it, so its state is read back; a click through
        // UserClick has to toggle the record and push it.
        if (fromWidget)
            c.checked = static_cast<QAbstractButton*>(c.widget)->isChecked();
        else {
            c.checked = !c.checked;
            Push(c);
        }
        break;
    case TControlKind::Radio:
        // With auto-exclusion off, Qt unchecks a checked radio button when it is clicked; SetCheck
        // pushes the group and so checks it again.
        SetCheck(id, true);
        break;
    default:
        return;
    }
    // Check boxes and radio buttons send a command only if one is handled, while a button sends
    // its command regardless.
    if (HasHandler(id)) Command(id);
}

void TDialog::UserSelect(int id, int index) {
    TControl* c = Find(id);
    if (!c || !c->enabled || !c->visible) return;
    // In a multi-selection list this toggles the row, as a Ctrl-click would. A negative index
    // evaluates to false and makes SetItemSelected clear every mark.
    if (IsMultiSelect(*c))
        SetItemSelected(id, index,
                        index >= 0 && index < static_cast<int>(c->marks.size()) && !c->marks[index]);
    else
        SetSelIndex(id, index);
    EvControlChanged(id);
}

void TDialog::UserKey(int id, int key) {
    TControl* c = Find(id);
    if (!c || !c->enabled || !c->visible) return;
    EvEditKey(id, key);
}

void TDialog::UserScroll(int id, int pos) {
    TControl* c = Find(id);
    if (!c || !c->enabled || !c->visible) return;
    // Like one step of a drag: the end of the scroll is reported separately, by UserEndScroll.
    SetScrollPos(id, pos);
    EvControlChanged(id);
}

void TDialog::UserEndScroll(int id) {
    TControl* c = Find(id);
    if (!c || !c->enabled || !c->visible) return;
    EvScrollEnded(id);
}

// --- the dialog's widget ----------------------------------------------------------------

TDialogBridge::TDialogBridge(TDialog* target, QWidget* parent) : QDialog(parent), target_(target) {
    // A title and a close button only: a dialog is neither minimised nor maximised.
    setWindowFlags(DialogWindowFlags());
}

TWindow* TDialogBridge::Target() const {
    return target_;
}

// QDialog calls this for Esc, and closeEvent calls it for the close button, so both go through the
// dialog's own cancel command. EndDialog is the fallback when Command reports it unhandled.
void TDialogBridge::reject() {
    if (!target_) return;
    if (!target_->Command(IdCancel)) target_->EndDialog(IdCancel);
}

void TDialogBridge::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window by itself; whether it goes away is
    // decided by the cancel command.
    event->ignore();
    reject();
}

} // namespace kv
