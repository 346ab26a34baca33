// The printing module: everything that needs Qt's print support library, loaded by the
// program when it first prints (qt/PrintModule.h).
#include <QPrintDialog>
#include <QPrinterInfo>

#include "PrintModule.h"
#include "QtPrinterAccess.h"

namespace kv {
namespace {

class TQtPrintModule final : public TPrintModule {
public:
    QStringList PrinterNames() const override { return QPrinterInfo::availablePrinterNames(); }

    std::unique_ptr<TPrinterAccess> NewPrinter(bool highResolution) const override {
        return std::make_unique<TQtPrinterAccess>(std::make_unique<QPrinter>(
            highResolution ? QPrinter::HighResolution : QPrinter::ScreenResolution));
    }

    bool RunSetupDialog(QWidget* parent, bool toPdf, QString* pdfFile, QString* printerName) const override {
        QPrinter printer;
        if (toPdf)
            printer.setOutputFileName(*pdfFile); // a name selects the PDF output
        else if (!printerName->isEmpty())
            printer.setPrinterName(*printerName);
        QPrintDialog dialog(&printer, parent);
        // Printing to a PDF file is how a desktop without a printer prints.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() != QDialog::Accepted) return false;
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            *pdfFile = printer.outputFileName();
            printerName->clear();
        } else {
            pdfFile->clear();
            *printerName = printer.printerName();
        }
        return true;
    }
};

} // namespace
} // namespace kv

extern "C" const kv::TPrintModule* KorvanePrintModule() {
    static const kv::TQtPrintModule module;
    return &module;
}
