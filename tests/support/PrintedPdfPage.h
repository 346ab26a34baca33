#pragma once
// A window's print command sent into a PDF file and its page read back through
// poppler's pdftoppm (poppler-utils) at 100 pixels per inch, without antialiasing.

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/OLMWin.h"
#include "platform/Printer.h"

namespace kvtest {

// The page as an image; a null image when no file was written or pdftoppm failed.
template <class W> QImage PrintedPdfPage(W& w, const QTemporaryDir& dir, const std::string& name) {
    const std::string pdf = dir.filePath(QString::fromStdString(name + ".pdf")).toStdString();
    const std::string png = dir.filePath(QString::fromStdString(name)).toStdString();
    kv::SetPrintToPdf(pdf);
    w.Command(kv::CmPrintId);
    kv::SetPrintToPdf("");
    if (!std::filesystem::exists(pdf)) return {};
    const std::string command =
        "pdftoppm -r 100 -aa no -aaVector no -singlefile -png '" + pdf + "' '" + png + "'";
    if (std::system(command.c_str()) != 0) return {};
    return QImage(QString::fromStdString(png + ".png"));
}

} // namespace kvtest
