#pragma once

#include <QString>

// The password of the application role, a deployment setting: the environment variable
// TORVA_ROLE_PASSWORD, else the key role_password of section [database] in "torvapcp.ini"
// beside the host executable. Never logged nor shown.
namespace RolePassword {

QString value();
QString settingsFilePath();

} // namespace RolePassword
