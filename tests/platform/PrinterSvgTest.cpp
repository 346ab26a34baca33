/*
 * Draws through the printer and SVG device contexts into real files in a temporary directory, then
 * reads those files back with other software: pdfinfo for the PDF, QSvgRenderer for the SVG. Both
 * tests keep the context in an inner block, so its destructor has run before the file is opened
 * for reading. The printer test also checks the metrics the context reports against the page set
 * up on the QPrinter.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "DcPainter.h"
#include "QtPrinterAccess.h"

namespace kv {
namespace {

void DrawPage(TDeviceContext& dc, int page) {
    dc.SelectPen({TPenStyle::Solid, 3, Rgb(255, 0, 0)});
    dc.Rectangle(100, 100, 1000, 700);
    dc.SelectFont(MakeLogFont("Times New Roman", 12, dc.GetDeviceCaps(TDeviceCap::LogPixelsY)));
    // The text is given as single bytes: \xe1 is á in Latin-1 and Windows-1252, and the escape
    // ends there because g is no hex digit.
    dc.TextOut(150, 150, page == 1 ? "p\xe1gina 1" : "p\xe1gina 2");
}

TEST(PrinterDc, TwoPagePrintoutHasTwoPagesOfTheRequestedSize) {
    QTemporaryDir dir;
    QString pdf = dir.path() + "/print.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    {
        TQtPrinterAccess access(printer);
        TPrinterDc dc(access);
        ASSERT_TRUE(dc.StartDoc());
        EXPECT_EQ(dc.GetDeviceCaps(TDeviceCap::LogPixelsX), 600);
        // 10 mm margins at 600 pixels per inch: 236 device pixels (Qt keeps page
        // geometry in whole points, hence the tolerance).
        EXPECT_NEAR(dc.GetDeviceCaps(TDeviceCap::PhysicalOffsetX), 236, 4);
        // The whole sheet, margins included: 148 mm is about 3496 pixels at 600 per inch.
        EXPECT_NEAR(dc.GetDeviceCaps(TDeviceCap::PhysicalWidth), 148 / 25.4 * 600, 5);
        // The printable width in millimetres: 148 less a 10 mm margin on either side.
        EXPECT_EQ(dc.GetDeviceCaps(TDeviceCap::HorzSize), 128);
        DrawPage(dc, 1);
        ASSERT_TRUE(dc.NewPage());
        DrawPage(dc, 2);
        dc.EndDoc();
    }
    QProcess info;
    // With -f and -l pdfinfo prints one size line per page, which the count of 2 below relies on.
    info.start("pdfinfo", {"-f", "1", "-l", "2", pdf});
    // This is also false when pdfinfo could not be started, so the test needs that program
    // installed.
    ASSERT_TRUE(info.waitForFinished(30000));
    QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+2\\b"))) << out.toStdString();
    // A5 is 148 x 210 mm, 420 x 595 points, on both pages.
    EXPECT_EQ(out.count(QRegularExpression("Page\\s+[12] size:\\s+420 x 595 pts \\(A5\\)")), 2)
        << out.toStdString();
}

TEST(SvgDc, WritesAFileQtSvgCanRead) {
    QTemporaryDir dir;
    std::string path = (dir.path() + "/d.svg").toStdString();
    {
        TSvgDc dc(path, 300, 200);
        EXPECT_EQ(dc.GetDeviceCaps(TDeviceCap::HorzRes), 300);
        dc.SelectBrush(TBrush::Hatched(THatch::Cross, Rgb(0, 0, 255)));
        dc.Ellipse(10, 10, 200, 150);
        dc.TextOut(20, 160, "Korvane");
    }
    QSvgRenderer r(QString::fromStdString(path));
    EXPECT_TRUE(r.isValid());
    EXPECT_EQ(r.viewBox(), QRect(0, 0, 300, 200));
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    // The string must stay text in the file; letters drawn as outlines would fail here.
    EXPECT_TRUE(text.contains("Korvane"));
}

} // namespace
} // namespace kv
