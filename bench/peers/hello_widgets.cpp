// The peer of the start-up benchmark: the smallest Qt 6 Widgets program that shows a window.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("Olá");
    label.show();
    return app.exec();
}
