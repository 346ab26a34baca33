// Qt's own dialogs and menus speak Brazilian Portuguese: the application loads
// Qt's translation at start, whatever the user's locale.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>

namespace {

TEST(QtTexts, QtsOwnDialogTextsAreInPortuguese) {
    const struct {
        const char* context;
        const char* english;
        const char* portuguese;
    } cases[] = {
        {"QFileSystemModel", "Name", "Nome"},       // file dialog columns
        {"QPlatformTheme", "Cancel", "Cancelar"},   // dialog buttons
        {"QFontDialog", "&Size", "&Tamanho"},       // font dialog
        {"QWidgetTextControl", "&Copy", "&Copiar"}, // the editor's context menu
        {"QPrintDialog", "Print", "Imprimir"},      // print dialog
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(QCoreApplication::translate(c.context, c.english).toStdString(), c.portuguese);
    }
}

} // namespace
