#pragma once
// A laboratory database made once per test program; each test then works on
// a copy of its own (labdb::copyDatabase).  Making one can be slow on
// purpose: the technicians' password hashes.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// `build` fills the file it is given.  Each builder (each lambda) has a
// database of its own.
template <class Build>
QString laboratoryMadeOnce(Build build)
{
    static QTemporaryDir dir;
    static const QString file = [&] {
        const QString path = dir.filePath(QStringLiteral("lab.sqlite"));
        build(path);
        return path;
    }();
    return file;
}

}  // namespace testsupport
