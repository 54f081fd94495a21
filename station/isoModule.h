#pragma once
// The station's work instruction: a document of the laboratory's quality
// system, opened in the web browser.
#include <QString>
#include <QStringList>
#include <functional>

namespace isoModule {

// Looks up the first document of the test group and opens it in the browser
// (the setting Browser_Program), which is started as a separate program with
// the document address as its only argument.  Nothing happens without a
// matching document or with a document that has no type.
void Open_ISO_Document(const QString& testGroup);

// The document query of a test group.
QString Document_Statement(const QString& testGroup);
// The document address: the web root, "/ISO9001-2000/LWI/", the id, a point
// and the type.
QString Document_Address(const QString& webRoot, const QString& docId, const QString& docType);

// Starts a program without waiting for it; returns whether it started.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
// Replaces the starter (tests); an empty function puts the default back,
// which starts the program detached.
void setProgramStarter(ProgramStarter starter);

}  // namespace isoModule
