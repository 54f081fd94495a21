// The bench's picture converter: turns a saved camera frame into the JPEG
// picture the screens look for.
//
//   bench-convert <frame.bmp> -j --o <picture.jpg>
//
// The picture is written beside its final name and then renamed, so that a
// screen reading the folder never finds half a picture.  Exit status 0 when
// the picture was written, 1 on a wrong command line, 2 when the frame
// cannot be read, 3 when the picture cannot be written.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>

namespace {
int fail(int status, const QString& message)
{
    std::fprintf(stderr, "bench-convert: %s\n", qPrintable(message));
    return status;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4 || args.at(1) != QLatin1String("-j") || args.at(2) != QLatin1String("--o"))
        return fail(1, QStringLiteral("usage: bench-convert <frame.bmp> -j --o <picture.jpg>"));
    const QString frame = args.at(0);
    const QString picture = args.at(3);

    QImageReader reader(frame);
    const QImage image = reader.read();
    if (image.isNull())
        return fail(2, QStringLiteral("cannot read %1: %2").arg(frame, reader.errorString()));

    QSaveFile out(picture);
    if (!out.open(QIODevice::WriteOnly))
        return fail(3, QStringLiteral("cannot write %1: %2").arg(picture, out.errorString()));
    QImageWriter writer(&out, "jpg");
    writer.setQuality(90);
    if (!writer.write(image)) {
        out.cancelWriting();
        return fail(3, QStringLiteral("cannot write %1: %2").arg(picture, writer.errorString()));
    }
    if (!out.commit())
        return fail(3, QStringLiteral("cannot write %1: %2").arg(picture, out.errorString()));
    return 0;
}
