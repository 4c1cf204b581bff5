/*
 * Works out the folder path and creates it on each call, so a caller can append a file name at
 * once.
 */
#include "PastaTemporaria.h"

#include <QDir>
#include <stdexcept>

QString PastaTemporaria()
{
    QString pasta = QDir::tempPath();
    if (pasta.isEmpty())
        pasta = QStringLiteral("/tmp/TORVA/");
    else
        pasta = QDir(pasta).filePath(QStringLiteral("MAROVENT")) + QLatin1Char('/');
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(("cannot create the folder " + pasta).toStdString());
    return pasta;
}
