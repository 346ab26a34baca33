/*
 * Runs the open, save and font dialogs and holds the filter, pattern and extension rules behind
 * them. The Run functions go through Interaction(), and TQtInteraction is the implementation that
 * shows Qt widgets. For files, RunFileDialog turns the caller's data into a request, then applies
 * the default extension to the answer and writes it back. For fonts, TFontColorDialog puts a
 * colour row under an embedded QFontDialog, and Choice() merges the result into the initial
 * choice. A cancelled dialog leaves the caller's data as it was.
 */
#include "platform/CommonDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "CommonDialogsQt.h"
#include "FontQt.h"
#include "QtBridge.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Window.h"

namespace kv {

// --- filters --------------------------------------------------------------------------------

std::vector<TFileFilter> ParseFileFilter(std::string_view filter) {
    std::vector<TFileFilter> out;
    std::vector<std::string> parts;
    size_t start = 0;
    // A closing bar adds no part, since start then equals the size: "Figures|*.kv2|" gives two
    // parts. An empty part between two bars is kept, so descriptions and patterns stay paired.
    while (start < filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string_view::npos) bar = filter.size();
        parts.emplace_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    // A last description without a pattern part is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        TFileFilter f;
        f.description = parts[i];
        std::string_view list = parts[i + 1];
        size_t p = 0;
        // With <=, a list ending in ';' gets one more round with an empty pattern, which is
        // discarded below like any blank one.
        while (p <= list.size()) {
            size_t semi = list.find(';', p);
            if (semi == std::string_view::npos) semi = list.size();
            std::string pattern(list.substr(p, semi - p));
            while (!pattern.empty() && pattern.front() == ' ')
                pattern.erase(pattern.begin());
            while (!pattern.empty() && pattern.back() == ' ')
                pattern.pop_back();
            if (!pattern.empty()) f.patterns.push_back(pattern);
            p = semi + 1;
        }
        // A filter without patterns is left out, so filter indexes count only the filters kept
        // here.
        if (!f.patterns.empty()) out.push_back(std::move(f));
    }
    return out;
}

namespace {
char Lower(char c) {
    // The cast matters for bytes above 127: std::tolower is undefined for negative values other
    // than EOF.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Walks both strings once and remembers only the last '*'. On a mismatch it goes back to that star
// and lets it swallow one more character. For "abcb" against "*b", the star first takes "a", the
// pattern ends too early at "c", and the star then grows to "abc" so that the last "b" matches.
bool Match(std::string_view s, std::string_view p) {
    size_t si = 0, pi = 0, star = std::string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || Lower(p[pi]) == Lower(s[si]))) {
            ++si, ++pi;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over at the end match empty text.
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

std::string_view LastComponent(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
} // namespace

bool MatchesPattern(std::string_view fileName, std::string_view pattern) {
    // "*.*" stands for every file, with or without an extension.
    if (pattern == "*.*") return true;
    // Only the last component counts, so a wildcard cannot match on the directory part.
    return Match(LastComponent(fileName), pattern);
}

bool MatchesFilter(std::string_view fileName, const TFileFilter& filter) {
    for (const std::string& p : filter.patterns)
        if (MatchesPattern(fileName, p)) return true;
    return false;
}

std::string WithDefaultExtension(std::string path, std::string_view ext) {
    while (!ext.empty() && ext.front() == '.')
        ext.remove_prefix(1);
    if (ext.empty() || path.empty()) return path;
    // name is a view into path, so path must not change until name has been used for the last
    // time.
    std::string_view name = LastComponent(path);
    if (name.empty()) return path;
    // The search starts at the second character, so a leading dot is no extension: ".profile" with
    // "KV2" becomes ".profile.kv2". A name that ends in a dot, such as "fig.", counts as having
    // one and stays as it is.
    if (name.find('.', 1) != std::string_view::npos) return path;
    path += '.';
    for (char c : ext)
        path += Lower(c);
    return path;
}

// Writes each letter that has two cases as a bracket pair, so "*.kv2" becomes "*.[kK][vV]2" and
// matches either case. Digits, wildcards and other characters pass through.
QString CaseInsensitiveWildcard(const std::string& pattern) {
    QString out;
    for (QChar c : QString::fromStdString(pattern)) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QString("[%1%2]").arg(c.toLower()).arg(c.toUpper());
        else
            out += c;
    }
    return out;
}

// Gives one string per filter in the same order, which lets FileDialog turn positions in this list
// into filter indexes and back.
QStringList QtNameFilters(const std::vector<TFileFilter>& filters) {
    QStringList out;
    for (const TFileFilter& f : filters) {
        QStringList patterns;
        for (const std::string& p : f.patterns)
            patterns << (p == "*.*" ? QString("*") : CaseInsensitiveWildcard(p));
        // The details (our bracketed patterns) stay hidden; the description is what the user reads.
        out << QString::fromStdString(f.description) + " (" + patterns.join(' ') + ")";
    }
    return out;
}

// --- file dialogs ---------------------------------------------------------------------------

namespace {
bool RunFileDialog(TWindow* parent, TOpenSaveData& data, bool save) {
    TFileDialogRequest request;
    request.save = save;
    request.caption = data.title;
    request.filters = ParseFileFilter(data.filter);
    int count = static_cast<int>(request.filters.size());
    // With three filters, 0 becomes 1 and 9 becomes 3. The empty list is handled apart because
    // std::clamp needs a lower bound no greater than the upper one.
    request.filterIndex = count == 0 ? 1 : std::clamp(data.filterIndex, 1, count);
    request.defaultExt = data.defaultExt;
    request.initialPath = data.fileName;
    TFileDialogResult result = Interaction().FileDialog(parent, request);
    if (!result.ok || result.path.empty()) return false;
    data.fileName = save ? WithDefaultExtension(result.path, data.defaultExt) : result.path;
    // The name as chosen comes first: "fig" becomes "fig.kv2" only when "fig" cannot be read and
    // "fig.kv2" can. When neither can, the chosen path is returned with true, so the caller must
    // still expect the opening to fail.
    if (!save && !CanOpenForReading(data.fileName)) {
        // An open dialog only returns existing files; a typed name without its
        // extension means the file with the default extension.
        std::string withExt = WithDefaultExtension(result.path, data.defaultExt);
        if (CanOpenForReading(withExt)) data.fileName = withExt;
    }
    data.filterIndex = result.filterIndex;
    return true;
}
} // namespace

bool RunOpenFileDialog(TWindow* parent, TOpenSaveData& data) {
    return RunFileDialog(parent, data, false);
}

bool RunSaveFileDialog(TWindow* parent, TOpenSaveData& data) {
    return RunFileDialog(parent, data, true);
}

QLocale ProgramLocale() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QVariant TFileColumnsProxy::data(const QModelIndex& index, int role) const {
    // Qt's file model: 1 size, 2 type, 3 date of the last change.
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Only the display text of columns 1 to 3 is replaced; names, icons, alignment and other roles
    // come from the base class.
    if (!files || role != Qt::DisplayRole || index.column() < 1 || index.column() > 3)
        return QIdentityProxyModel::data(index, role);
    // The file model answers only for its own indexes, not for those of the proxy.
    const QModelIndex source = mapToSource(index);
    const QLocale locale = ProgramLocale();
    if (index.column() == 3) return locale.toString(files->lastModified(source), QLocale::ShortFormat);
    // Qt's translation has no word for a folder's type; files keep the desktop's description.
    if (index.column() == 2)
        return files->isDir(source) ? QString("Pasta") : QIdentityProxyModel::data(index, role);
    if (files->isDir(source)) return QString();
    return locale.formattedDataSize(files->size(source));
}

namespace {
QWidget* ParentWidget(TWindow* parent) {
    // The dialog belongs to the top-level window around the parent, or to none while the parent
    // has no native widget.
    return parent && parent->Widget() ? parent->Widget()->window() : nullptr;
}
} // namespace

TFileDialogResult TQtInteraction::FileDialog(TWindow* parent, const TFileDialogRequest& request) {
    QString caption = QString::fromStdString(request.caption);
    if (caption.isEmpty()) caption = request.save ? "Salvar como" : "Abrir";
    QFileDialog dialog(ParentWidget(parent), caption);
    // Qt's own dialog: the native ones ignore our case-insensitive patterns.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(ProgramLocale());
    // Being a child of the dialog, the proxy is deleted with it when the function ends.
    dialog.setProxyModel(new TFileColumnsProxy(&dialog));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the window asks its own question
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, request.save ? "&Salvar" : "&Abrir");
    dialog.setLabelText(QFileDialog::Reject, "Cancelar");
    dialog.setLabelText(QFileDialog::FileName, "Nome do arquivo:");
    dialog.setLabelText(QFileDialog::FileType, "Tipo:");
    dialog.setLabelText(QFileDialog::LookIn, "Examinar:");
    QStringList filters = QtNameFilters(request.filters);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The request counts filters from 1 and the list from 0, so index 2 selects filters[1].
        dialog.selectNameFilter(
            filters.value(std::clamp(request.filterIndex - 1, 0, int(filters.size()) - 1)));
    }
    if (!request.initialPath.empty()) {
        QFileInfo info(QString::fromStdString(request.initialPath));
        // A bare "fig.kv2" has the path "." and no slash, so the dialog keeps its own starting
        // directory. "./fig.kv2" has the same path, but its slash shows that a directory was
        // meant.
        if (info.path() != "." || request.initialPath.find('/') != std::string::npos)
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    TFileDialogResult result;
    // Set before the dialog runs, so a cancelled result also carries a valid index.
    result.filterIndex = request.filterIndex;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
    result.ok = true;
    result.path = dialog.selectedFiles().value(0).toStdString();
    // Qt reports the filter as text, so its position is looked up; if it is not found, the
    // requested index stays.
    int index = filters.indexOf(dialog.selectedNameFilter());
    if (index >= 0) result.filterIndex = index + 1;
    return result;
}

// --- font dialog ----------------------------------------------------------------------------

const std::vector<TNamedColor>& FontDialogColors() {
    static const std::vector<TNamedColor> colors = {
        {Rgb(0, 0, 0), "preto"},
        {Rgb(128, 0, 0), "marrom"},
        {Rgb(0, 128, 0), "verde"},
        {Rgb(128, 128, 0), "oliva"},
        {Rgb(0, 0, 128), "azul-marinho"},
        {Rgb(128, 0, 128), "roxo"},
        {Rgb(0, 128, 128), "azul-petróleo"},
        {Rgb(128, 128, 128), "cinza"},
        {Rgb(192, 192, 192), "prata"},
        {Rgb(255, 0, 0), "vermelho"},
        {Rgb(0, 255, 0), "verde-limão"},
        {Rgb(255, 255, 0), "amarelo"},
        {Rgb(0, 0, 255), "azul"},
        {Rgb(255, 0, 255), "fúcsia"},
        {Rgb(0, 255, 255), "azul-piscina"},
        {Rgb(255, 255, 255), "branco"},
    };
    return colors;
}

namespace {
int ScreenDpi() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 96 dots per inch is assumed.
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

QColor QtColor(TColorRef c) {
    return QColor(RgbRed(c), RgbGreen(c), RgbBlue(c));
}
} // namespace

TFontColorDialog::TFontColorDialog(const TFontChoice& initial, QWidget* parent)
    : QDialog(parent), initial_(initial) {
    setWindowFlags(DialogWindowFlags());
    setWindowTitle(QString::fromStdString(initial.title.empty() ? std::string("Fonte") : initial.title));
    auto* layout = new QVBoxLayout(this);
    fonts_ = new QFontDialog(this);
    // A QFontDialog is a window by default; this flag makes it an ordinary child that the layout
    // can hold.
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    QFont font = ToQFont(initial.font);
    // Tenths of a point: 105 sets 10.5. At 0 the size that came from the logical font stays.
    if (initial.pointSizeTenths > 0) font.setPointSizeF(initial.pointSizeTenths / 10.0);
    fonts_->setCurrentFont(font);
    fonts_->installEventFilter(this);
    // Should the chooser still end itself some other way, the whole dialog ends with it.
    connect(fonts_, &QDialog::accepted, this, &QDialog::accept);
    connect(fonts_, &QDialog::rejected, this, &QDialog::reject);
    layout->addWidget(fonts_);

    auto* row = new QHBoxLayout();
    colorLabel_ = new QLabel("&Cor:", this);
    colors_ = new QComboBox(this);
    for (const TNamedColor& c : FontDialogColors()) {
        QPixmap swatch(16, 16);
        swatch.fill(QtColor(c.color));
        // The colour travels as the item's data in a uint, the type that SelectColor searches for
        // and Choice reads back. All three must agree.
        colors_->addItem(QIcon(swatch), QString::fromUtf8(c.name), QVariant::fromValue<uint>(c.color));
    }
    colorLabel_->setBuddy(colors_);
    row->addWidget(colorLabel_);
    row->addWidget(colors_);
    row->addStretch();
    layout->addLayout(row);
    SelectColor(initial.color);
    // The row is built even without effects and only hidden, because SelectColor and
    // ColorRowVisible use the combo box in either case.
    colorLabel_->setVisible(initial.allowEffects);
    colors_->setVisible(initial.allowEffects);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("ok", QDialogButtonBox::AcceptRole);
    buttons->addButton("cancelar", QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The embedded chooser is a QDialog with its own answer to Escape and Enter. The filter sees these
// keys first and ends the outer dialog instead; returning true keeps them from the chooser.
bool TFontColorDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fonts_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the keypad arrives with the keypad modifier and still counts as plain. With
        // Ctrl, Alt or Shift held, the keys pass through.
        const bool plain = key->modifiers() == Qt::NoModifier ||
                           (key->modifiers() == Qt::KeypadModifier && key->key() == Qt::Key_Enter);
        if (plain && key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFontColorDialog::SelectColor(TColorRef color) {
    int index = colors_->findData(QVariant::fromValue<uint>(color));
    if (index < 0) {
        // A colour outside the sixteen is offered as it is.
        QPixmap swatch(16, 16);
        swatch.fill(QtColor(color));
        colors_->addItem(QIcon(swatch), QtColor(color).name(), QVariant::fromValue<uint>(color));
        // addItem appends, so the new colour is the last entry.
        index = colors_->count() - 1;
    }
    colors_->setCurrentIndex(index);
}

bool TFontColorDialog::ColorRowVisible() const {
    // isVisible() would be false until the dialog is shown, while isHidden() reports only what the
    // constructor set.
    return !colors_->isHidden();
}

TFontChoice TFontColorDialog::Choice() const {
    TFontChoice out = initial_;
    QFont chosen = fonts_->currentFont();
    // pointSizeF() is -1 for a font sized in pixels; the initial size is used then.
    double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : initial_.pointSizeTenths / 10.0;
    QFont sized = chosen;
    sized.setPointSizeF(points);
    TLogFont lf = FromQFont(sized, ScreenDpi());
    // Keep what the dialog does not show (precisions, quality, pitch, angle).
    out.font.height = lf.height;
    out.font.weight = lf.weight;
    out.font.italic = lf.italic;
    out.font.SetFace(lf.Face());
    out.font.charSet = lf.charSet;
    // Rounding, not truncating, keeps a size stored just below 10.5 at 105.
    out.pointSizeTenths = static_cast<int>(std::lround(points * 10));
    // Without effects, underline, strikeout and colour keep the initial values that out was copied
    // from.
    if (initial_.allowEffects) {
        out.font.underline = lf.underline;
        out.font.strikeOut = lf.strikeOut;
        out.color = colors_->currentData().value<uint>();
    }
    return out;
}

bool RunFontDialog(TWindow* parent, TFontChoice& choice) {
    return Interaction().FontDialog(parent, choice);
}

bool TQtInteraction::FontDialog(TWindow* parent, TFontChoice& choice) {
    TFontColorDialog dialog(choice, ParentWidget(parent));
    if (dialog.exec() != QDialog::Accepted) return false;
    choice = dialog.Choice();
    return true;
}

} // namespace kv
