/*
 * Keeps the current printer name and two PDF paths as process-wide settings and runs print jobs on
 * them through the print module. The path from SetPrintToPdf goes before the one chosen in the
 * dialog, and either goes before a printer. A job takes its output from these settings in Start
 * and then draws through its device context until End or Abort. Without the print module no job
 * starts, no printer is reported and the paper size keeps its default.
 */
#include "platform/Printer.h"

#include <QFile>
#include <QWidget>

#include "DcPainter.h"
#include "PrintModule.h"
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
    const TPrintModule* module = PrintModule();
    return module && !module->PrinterNames().isEmpty();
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
    // The print module is asked last, so a named or chosen PDF file answers without loading it.
    return !PrintToPdf().empty() || !ChosenPdfFile().empty() || HasSystemPrinter();
}

// The base answer is the same as a cancelled dialog: RunPrinterSetupDialog then leaves the
// settings as they were.
bool TInteraction::PrinterSetupDialog(TWindow*, TPrinterChoice&) {
    return false;
}

bool TQtInteraction::PrinterSetupDialog(TWindow* parent, TPrinterChoice& choice) {
    const TPrintModule* module = PrintModule();
    if (!module) return false;
    // The dialog opens on PDF output if a PDF file was chosen before, or if no printer is named
    // and the system has none. A named printer without a chosen file opens on the printer.
    const bool toPdf = !choice.pdfFile.empty() || (choice.printerName.empty() && !HasSystemPrinter());
    QString pdfFile, printerName;
    if (toPdf)
        pdfFile = QString::fromStdString(choice.suggestedPdf.empty() ? choice.pdfFile : choice.suggestedPdf);
    else
        printerName = QString::fromStdString(choice.printerName);
    QWidget* parentWidget = parent && parent->Widget() ? parent->Widget()->window() : nullptr;
    if (!module->RunSetupDialog(parentWidget, toPdf, &pdfFile, &printerName)) return false;
    choice.pdfFile = pdfFile.toStdString();
    choice.printerName = printerName.toStdString();
    return true;
}

bool RunPrinterSetupDialog(TWindow* parent, std::string suggestedPdf) {
    TPrinterChoice choice{CurrentPrinterName(), ChosenPdfFile(), std::move(suggestedPdf)};
    if (!Interaction().PrinterSetupDialog(parent, choice)) return false;
    // Both settings are replaced together, so an empty pdfFile from the dialog clears an earlier
    // PDF choice and sends jobs to the printer again.
    SetCurrentPrinterName(std::move(choice.printerName));
    SetChosenPdfFile(std::move(choice.pdfFile));
    return true;
}

TPaperSize CurrentPaperSize() {
    TPaperSize paper;
    const TPrintModule* module = PrintModule();
    if (!module) return paper;
    std::unique_ptr<TPrinterAccess> printer = module->NewPrinter(true);
    if (!PrintToPdf().empty() || !ChosenPdfFile().empty()) {
        // No file name is passed, since only the page layout is read here.
        printer->SetPdfOutput({});
    } else if (!CurrentPrinterName().empty()) {
        printer->SetPrinterName(QString::fromStdString(CurrentPrinterName()));
    }
    QRectF sheet = printer->Device().pageLayout().fullRect(QPageLayout::Inch);
    // An empty sheet size leaves the default of 8.5 x 11 inches.
    if (sheet.width() > 0 && sheet.height() > 0) paper = {sheet.width(), sheet.height()};
    return paper;
}

// --- jobs -----------------------------------------------------------------------------------

struct TPrintJob::TImpl {
    std::unique_ptr<TPrinterAccess> printer;
    // Built on the printer above, so it is declared after it: members are destroyed in reverse
    // order and the context goes first.
    std::unique_ptr<TPrinterDc> dc;
    std::string pdf;
    bool started = false;
};

TPrintJob::TPrintJob() : impl_(std::make_unique<TImpl>()) {}

TPrintJob::~TPrintJob() {
    if (impl_->started) Abort();
}

bool TPrintJob::Start(std::string_view documentName) {
    // A second Start during a running job keeps that job and ignores the new name.
    if (impl_->started) return true;
    const TPrintModule* module = PrintModule();
    if (!module) return false;
    impl_->printer = module->NewPrinter(true);
    TPrinterAccess& p = *impl_->printer;
    p.SetDocName(QString::fromStdString(std::string(documentName)));
    // The path is copied into the job, so Abort removes the file this job was writing even if the
    // settings have changed since.
    impl_->pdf = !PrintToPdf().empty() ? PrintToPdf() : ChosenPdfFile();
    if (!impl_->pdf.empty()) {
        p.SetPdfOutput(QString::fromStdString(impl_->pdf));
    } else {
        p.SetNativeOutput(QString::fromStdString(CurrentPrinterName()));
        if (!p.IsValid()) return false;
    }
    impl_->dc = std::make_unique<TPrinterDc>(p);
    if (!impl_->dc->StartDoc()) {
        // started is still false here, so the destructor will not try to abort a document that
        // never opened.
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
    // Asked only after EndDoc, so that failures while finishing the document can count too.
    return !impl_->printer->Failed();
}

void TPrintJob::Abort() {
    if (!impl_->started) return;
    // The printer is told to abort before the document is closed, and the PDF file is removed
    // last, once the context is gone.
    impl_->printer->Abort();
    impl_->dc->EndDoc();
    impl_->dc.reset();
    impl_->started = false;
    if (!impl_->pdf.empty()) QFile::remove(QString::fromStdString(impl_->pdf));
}

} // namespace kv
