// make-demo-db <file> [lab code]
// Writes the demo laboratory database (racks, samples, technicians and work
// instructions) to <file>, replacing any file there, and prints its
// connection string.
#include "labdb/demoData.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() < 2 || args.size() > 3 || args[1].startsWith(QLatin1Char('-'))) {
        err << "usage: make-demo-db <file> [lab code]\n";
        return 2;
    }
    const QString file = QFileInfo(args[1]).absoluteFilePath();
    const QString labCode = args.size() > 2 ? args[2] : QString::fromLatin1(labdb::DefaultLabCode);
    try {
        out << labdb::createDemoDatabase(file, labCode) << "\n";
    } catch (const std::exception& e) {
        err << "make-demo-db: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
