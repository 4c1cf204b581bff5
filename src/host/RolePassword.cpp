/*
 * Looks up the role password in the environment first and then in the ini file.
 */
#include "RolePassword.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

QString RolePassword::settingsFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("torvapcp.ini"));
}

QString RolePassword::value()
{
    const QString fromEnvironment = qEnvironmentVariable("TORVA_ROLE_PASSWORD");
    // A variable set to empty text counts as unset; a key missing from the file gives an empty
    // string.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QSettings file(settingsFilePath(), QSettings::IniFormat);
    return file.value(QStringLiteral("database/role_password")).toString();
}
