/*
 * Adapts a QPrinter to TPrinterAccess by forwarding calls through one reference, whichever
 * constructor was used. A printer passed by reference stays the caller's and must outlive the
 * adapter; one passed as a unique_ptr is owned and must not be null.
 */
#pragma once
// A Qt printer behind the printing module's interface. Only code linked with Qt's print
// support includes this: the printing module and the tests.

#include <QPrinter>
#include <memory>

#include "PrintModule.h"

namespace kv {

class TQtPrinterAccess final : public TPrinterAccess {
public:
    explicit TQtPrinterAccess(QPrinter& printer) : printer_(printer) {}
    explicit TQtPrinterAccess(std::unique_ptr<QPrinter> owned)
        : owned_(std::move(owned)), printer_(*owned_) {}

    QPagedPaintDevice& Device() override { return printer_; }
    int Resolution() const override { return printer_.resolution(); }
    bool IsColor() const override { return printer_.colorMode() == QPrinter::Color; }
    bool NewPage() override { return printer_.newPage(); }
    void SetDocName(const QString& name) override { printer_.setDocName(name); }
    void SetPdfOutput(const QString& file) override {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        // An empty name is not passed on, because Qt takes one as a request to stop printing to a
        // file.
        if (!file.isEmpty()) printer_.setOutputFileName(file);
    }
    void SetNativeOutput(const QString& printerName) override {
        printer_.setOutputFormat(QPrinter::NativeFormat);
        if (!printerName.isEmpty()) printer_.setPrinterName(printerName);
    }
    void SetPrinterName(const QString& printerName) override { printer_.setPrinterName(printerName); }
    bool IsValid() const override { return printer_.isValid(); }
    bool Failed() const override { return printer_.printerState() == QPrinter::Error; }
    void Abort() override { printer_.abort(); }

private:
    // Must stay declared before printer_: members are initialised in declaration order, and the
    // owning constructor binds printer_ to *owned_. Null for a borrowed printer.
    std::unique_ptr<QPrinter> owned_;
    QPrinter& printer_;
};

} // namespace kv
