#pragma once
// Print jobs on the current printer. The current printer is the system's
// default one until the user picks another in the printer set-up dialog; while
// a PDF file is named (SetPrintToPdf), every job is written to that file instead,
// which is how tests and machines without a printer print.

#include <memory>
#include <string>
#include <string_view>

namespace kv {

class TDeviceContext;
class TWindow;

// "" for the system's default printer.
const std::string& CurrentPrinterName();
void SetCurrentPrinterName(std::string name);
// A PDF file for every job that follows ("" back to the printer).
void SetPrintToPdf(std::string path);
const std::string& PrintToPdf();

// What the printer set-up dialog starts from and gives back: a printer, or a PDF
// file that the following jobs are written to (the desktop's print to file).
struct TPrinterChoice {
    std::string printerName; // "" the system's default printer
    std::string pdfFile;     // not "": print into this PDF file instead
    // Offered as the PDF file (in place of the last one) when the output is a PDF
    // file, or no printer exists.
    std::string suggestedPdf;
};

// Whether the system knows any printer (printing to a PDF file needs none).
bool HasSystemPrinter();
// The PDF file the user chose in the printer set-up dialog ("" none).
const std::string& ChosenPdfFile();
void SetChosenPdfFile(std::string path);
// Whether a job can go anywhere: a PDF file is named or chosen, or a printer exists.
bool CanPrintSomewhere();

// The printer set-up dialog (through the interaction interface); on OK the chosen
// printer or PDF file becomes the current one. True for OK.
bool RunPrinterSetupDialog(TWindow* parent, std::string suggestedPdf = {});

// The whole sheet of the current printer (of the PDF file while one is named), in inches.
struct TPaperSize {
    double width = 8.5, height = 11.0;
};
TPaperSize CurrentPaperSize();

// One document on the current printer. Nothing reaches the printer unless the
// job ends with End(); a job destroyed without End() is abandoned.
class TPrintJob {
public:
    TPrintJob();
    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    // Opens the printer and the first page; false when no printer can be used.
    bool Start(std::string_view documentName);
    // Valid between Start and End.
    TDeviceContext& Dc();
    bool NewPage();
    // Finishes the document; false when it could not be printed.
    bool End();
    // Gives the document up (a PDF being written is removed).
    void Abort();

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

} // namespace kv
