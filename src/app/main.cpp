#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::puts("Tavio Polis Kimlik Bildirimi");
    return 0;
}
