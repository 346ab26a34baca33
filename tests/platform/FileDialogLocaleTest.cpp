// The file dialog speaks Brazilian Portuguese whatever the system's locale: the
// list's dates and sizes in the Brazilian form and the desktop's descriptions of
// file types in Portuguese.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>

#include "CommonDialogsQt.h"

namespace {

TEST(FileDialogLocale, TheListShowsDatesSizesAndTypesInPortuguese) {
    EXPECT_EQ(QLocale().name().toStdString(), "pt_BR");
    QTemporaryDir dir;
    const QString path = dir.filePath("notas.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1536, 'a'));
    }
    {
        // Set once the file is closed: closing a written file stamps it again.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(
            f.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(14, 5)), QFileDevice::FileModificationTime));
    }
    QFileSystemModel files;
    const QModelIndex root = files.setRootPath(dir.path());
    QElapsedTimer t;
    t.start();
    while (files.rowCount(root) == 0 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(files.rowCount(root), 1);
    kv::TFileColumnsProxy proxy;
    proxy.setSourceModel(&files);
    const QModelIndex row = proxy.mapFromSource(files.index(path));
    auto column = [&](int c) {
        return proxy.index(row.row(), c, row.parent()).data().toString().toStdString();
    };
    EXPECT_EQ(column(0), "notas.txt");
    EXPECT_EQ(column(1), "1,50 KiB");
    EXPECT_EQ(column(3), "15/12/2026 14:05");
    // The desktop's description of text/plain in its Portuguese form (the words
    // depend on the desktop's version), not the English "plain text document".
    t.restart();
    while (column(2).empty() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NE(column(2).find("ocumento de "), std::string::npos) << column(2);
    QDir(dir.path()).mkdir("aulas");
    t.restart();
    while (files.rowCount(root) < 2 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QModelIndex folder = proxy.mapFromSource(files.index(dir.filePath("aulas")));
    EXPECT_EQ(proxy.index(folder.row(), 2, folder.parent()).data().toString().toStdString(), "Pasta");
    EXPECT_EQ(proxy.index(folder.row(), 1, folder.parent()).data().toString().toStdString(), "");
}

} // namespace
