#include <QCoreApplication>
#include <QTextStream>

#include "app/app_context.h"

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << nuv::kProgramVersion << Qt::endl;
            return 0;
        }
    }
    QCoreApplication app(argc, argv);
    return 0;
}
