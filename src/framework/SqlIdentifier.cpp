/*
 * Matches whole names against one ASCII identifier pattern, anchored with \A and \z so that not
 * even a trailing line break gets through.
 */
#include "SqlIdentifier.h"

#include <QRegularExpression>

namespace {

const QString identifier = QStringLiteral("[A-Za-z_][A-Za-z0-9_]*");

} // namespace

bool SqlIdentifier::isPlain(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("\\A%1\\z").arg(identifier));
    return re.match(name).hasMatch();
}

bool SqlIdentifier::isQualified(const QString &name)
{
    static const QRegularExpression re(
        QStringLiteral("\\A%1(\\.%1)?\\z").arg(identifier));
    return re.match(name).hasMatch();
}
