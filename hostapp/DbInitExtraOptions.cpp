/*
 * Splits the command line in one pass: --roles and --backup set fields, the rest goes to remaining
 * in its order. A wrong use is reported in error, which the caller must check.
 */
#include "DbInitExtraOptions.h"

DbInitExtraOptions DbInitExtraOptions::take(const QStringList &arguments)
{
    DbInitExtraOptions o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--roles")) {
            o.roles = true;
        } else if (a == QLatin1String("--backup")) {
            // A following option is not taken as the folder: --backup --demo is an error.
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
                o.error = QStringLiteral("--backup takes a folder");
                return o;
            }
            o.backupFolder = arguments[++i];
        } else if (a.startsWith(QLatin1String("--backup="))) {
            o.backupFolder = a.mid(9);
        } else {
            o.remaining << a;
        }
    }
    if (o.roles && !o.backupFolder.isEmpty())
        o.error = QStringLiteral("--roles and --backup are separate runs");
    return o;
}
