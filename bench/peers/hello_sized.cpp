// The peer of the start-up benchmark: the smallest Qt 6 Widgets program that shows a window
// of a size it sets itself, as the program's launcher does (a window left to take its size
// from its contents maps later and larger).
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("Olá");
    label.resize(200, 120);
    label.show();
    return app.exec();
}
