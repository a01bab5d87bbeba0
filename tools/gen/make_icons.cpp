// Writes the icon theme's PNG sizes of the program's icon into a directory, drawn by the same
// function that draws the windows' icon, so that the menu and the window show one picture:
//
//   cmake --build build --target nuvkirmo_icons
//   QT_QPA_PLATFORM=offscreen build/nuvkirmo_icons data/desktop/icons
//
// The scalable icon beside them (data/desktop/nuvkirmo.svg) is drawn by hand after it.

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

#include "desktop/ui/toolbar_pictures.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: nuvkirmo_icons DIRECTORY\n", stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString name = dir.filePath(QStringLiteral("%1.png").arg(size));
        if (!nuv::ProgramIconPicture(size).save(name, "PNG")) {
            std::fprintf(stderr, "nuvkirmo_icons: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
