#include "platform/Printer.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "DcPainter.h"
#include "platform/Interaction.h"
#include "platform/Window.h"

namespace kv {

namespace {
std::string& PrinterName() {
    static std::string name;
    return name;
}
std::string& PdfPath() {
    static std::string path;
    return path;
}
} // namespace

const std::string& CurrentPrinterName() {
    return PrinterName();
}

void SetCurrentPrinterName(std::string name) {
    PrinterName() = std::move(name);
}

void SetPrintToPdf(std::string path) {
    PdfPath() = std::move(path);
}

const std::string& PrintToPdf() {
    return PdfPath();
}

bool HasSystemPrinter() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

namespace {
std::string& ChosenPdf() {
    static std::string path;
    return path;
}
} // namespace

const std::string& ChosenPdfFile() {
    return ChosenPdf();
}

void SetChosenPdfFile(std::string path) {
    ChosenPdf() = std::move(path);
}

bool CanPrintSomewhere() {
    return !PrintToPdf().empty() || !ChosenPdfFile().empty() || HasSystemPrinter();
}

bool TInteraction::PrinterSetupDialog(TWindow*, TPrinterChoice&) {
    return false;
}

bool TQtInteraction::PrinterSetupDialog(TWindow* parent, TPrinterChoice& choice) {
    QPrinter printer;
    const bool toPdf = !choice.pdfFile.empty() || (choice.printerName.empty() && !HasSystemPrinter());
    if (toPdf) {
        const std::string& file = choice.suggestedPdf.empty() ? choice.pdfFile : choice.suggestedPdf;
        printer.setOutputFileName(QString::fromStdString(file)); // a name selects the PDF output
    } else if (!choice.printerName.empty()) {
        printer.setPrinterName(QString::fromStdString(choice.printerName));
    }
    QWidget* parentWidget = parent && parent->Widget() ? parent->Widget()->window() : nullptr;
    QPrintDialog dialog(&printer, parentWidget);
    // Printing to a PDF file is how a desktop without a printer prints.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        choice.pdfFile = printer.outputFileName().toStdString();
        choice.printerName.clear();
    } else {
        choice.pdfFile.clear();
        choice.printerName = printer.printerName().toStdString();
    }
    return true;
}

bool RunPrinterSetupDialog(TWindow* parent, std::string suggestedPdf) {
    TPrinterChoice choice{CurrentPrinterName(), ChosenPdfFile(), std::move(suggestedPdf)};
    if (!Interaction().PrinterSetupDialog(parent, choice)) return false;
    SetCurrentPrinterName(std::move(choice.printerName));
    SetChosenPdfFile(std::move(choice.pdfFile));
    return true;
}

TPaperSize CurrentPaperSize() {
    QPrinter printer(QPrinter::HighResolution);
    if (!PrintToPdf().empty() || !ChosenPdfFile().empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else if (!CurrentPrinterName().empty()) {
        printer.setPrinterName(QString::fromStdString(CurrentPrinterName()));
    }
    QRectF sheet = printer.pageLayout().fullRect(QPageLayout::Inch);
    TPaperSize paper;
    if (sheet.width() > 0 && sheet.height() > 0) paper = {sheet.width(), sheet.height()};
    return paper;
}

// --- jobs -----------------------------------------------------------------------------------

struct TPrintJob::TImpl {
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<TPrinterDc> dc;
    std::string pdf;
    bool started = false;
};

TPrintJob::TPrintJob() : impl_(std::make_unique<TImpl>()) {}

TPrintJob::~TPrintJob() {
    if (impl_->started) Abort();
}

bool TPrintJob::Start(std::string_view documentName) {
    if (impl_->started) return true;
    QPrinter& p = impl_->printer;
    p.setDocName(QString::fromStdString(std::string(documentName)));
    impl_->pdf = !PrintToPdf().empty() ? PrintToPdf() : ChosenPdfFile();
    if (!impl_->pdf.empty()) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(impl_->pdf));
    } else {
        p.setOutputFormat(QPrinter::NativeFormat);
        if (!CurrentPrinterName().empty()) p.setPrinterName(QString::fromStdString(CurrentPrinterName()));
        if (!p.isValid()) return false;
    }
    impl_->dc = std::make_unique<TPrinterDc>(p);
    if (!impl_->dc->StartDoc()) {
        impl_->dc.reset();
        return false;
    }
    impl_->started = true;
    return true;
}

TDeviceContext& TPrintJob::Dc() {
    return *impl_->dc;
}

bool TPrintJob::NewPage() {
    return impl_->started && impl_->dc->NewPage();
}

bool TPrintJob::End() {
    if (!impl_->started) return false;
    impl_->dc->EndDoc();
    impl_->dc.reset();
    impl_->started = false;
    return impl_->printer.printerState() != QPrinter::Error;
}

void TPrintJob::Abort() {
    if (!impl_->started) return;
    impl_->printer.abort();
    impl_->dc->EndDoc();
    impl_->dc.reset();
    impl_->started = false;
    if (!impl_->pdf.empty()) QFile::remove(QString::fromStdString(impl_->pdf));
}

} // namespace kv
