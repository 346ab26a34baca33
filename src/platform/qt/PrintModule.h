#pragma once
// Printing goes through Qt's print support library, which only the printing module
// (print/PrintModule.cpp, built as a shared module of its own) links. The program loads
// the module when it first prints, sets up a printer or asks about printers, so that it
// starts without that library. This is what the module gives; nothing here names a
// print support type.

#include <QPagedPaintDevice>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace kv {

// One printer, or a PDF file, as the device context and the print jobs use it.
class TPrinterAccess {
public:
    virtual ~TPrinterAccess() = default;
    // What a painter draws on; its page layout is the printer's.
    virtual QPagedPaintDevice& Device() = 0;
    virtual int Resolution() const = 0;
    virtual bool IsColor() const = 0;
    virtual bool NewPage() = 0;
    virtual void SetDocName(const QString& name) = 0;
    // Output to a PDF file ("" the format alone).
    virtual void SetPdfOutput(const QString& file) = 0;
    // Output to the system's printer named ("" the default one).
    virtual void SetNativeOutput(const QString& printerName) = 0;
    // The printer named, the output format left as it is.
    virtual void SetPrinterName(const QString& printerName) = 0;
    virtual bool IsValid() const = 0;
    // Whether the job met an error.
    virtual bool Failed() const = 0;
    virtual void Abort() = 0;
};

class TPrintModule {
public:
    virtual QStringList PrinterNames() const = 0;
    // A printer at the screen's resolution, or at the printer's own (highResolution).
    virtual std::unique_ptr<TPrinterAccess> NewPrinter(bool highResolution) const = 0;
    // The system's print dialog, started on the PDF file *pdfFile (toPdf) or on the
    // printer *printerName ("" the default one). On OK one of the two is the choice and
    // the other is empty; true for OK.
    virtual bool RunSetupDialog(QWidget* parent, bool toPdf, QString* pdfFile,
                                QString* printerName) const = 0;

protected:
    ~TPrintModule() = default;
};

// The module, loaded on the first call; null (and said once on the standard error) when it
// cannot be loaded.
const TPrintModule* PrintModule();

} // namespace kv

// The module's one entry.
extern "C" const kv::TPrintModule* KorvanePrintModule();
