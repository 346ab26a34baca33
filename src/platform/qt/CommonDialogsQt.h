#pragma once
// Inside the platform layer only: the Qt dialogs behind CommonDialogs.h.

#include <QDialog>
#include <QIdentityProxyModel>
#include <QStringList>

#include "platform/CommonDialogs.h"
#include "platform/FontDialog.h"

class QComboBox;
class QFontDialog;
class QLabel;

namespace kv {

// Qt name filters for our filters; each pattern written so that it matches
// regardless of case ("*.kv2" -> "*.[kK][vV]2"), since Qt's own matching follows
// the file system's case rules.
QStringList QtNameFilters(const std::vector<TFileFilter>& filters);
QString CaseInsensitiveWildcard(const std::string& pattern);

// The file dialog's list with its sizes and dates in the program's language: Qt's
// file model writes them in the system's locale, whatever the program speaks.
// The types of files (the desktop's MIME descriptions) follow the default locale;
// a folder's is written here.
class TFileColumnsProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

// The locale of every dialog: Brazilian Portuguese.
QLocale ProgramLocale();

// Qt's font chooser with a colour row below it (shown when effects are allowed).
class TFontColorDialog : public QDialog {
public:
    TFontColorDialog(const TFontChoice& initial, QWidget* parent);
    // The choice as the dialog shows it now.
    TFontChoice Choice() const;
    void SelectColor(TColorRef color);
    bool ColorRowVisible() const;
    QFontDialog* FontChooser() const { return fonts_; }

protected:
    // Esc and Enter inside the embedded chooser end this whole dialog; left to
    // the chooser (a dialog itself) they would close only it, leaving an empty box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFontChoice initial_;
    QFontDialog* fonts_;
    QLabel* colorLabel_;
    QComboBox* colors_;
};

} // namespace kv
