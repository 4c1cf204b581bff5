#include "ParamParser.h"

#include "SqlLexer.h"

#include <QHash>
#include <QMutex>

namespace {

// The station and the windows make a dataset per use, so the same few hundred texts are
// parsed again and again; their parse is kept. Bounded: past the limit it starts afresh.
constexpr qsizetype MaxKept = 512;
QMutex g_keptLock; // guards g_kept
QHash<QString, ParsedSql> g_kept;

ParsedSql parseText(const QString &sql);

} // namespace

namespace ParamParser {

ParsedSql parse(const QString &sql)
{
    {
        QMutexLocker lock(&g_keptLock);
        const auto it = g_kept.constFind(sql);
        if (it != g_kept.constEnd())
            return *it;
    }
    ParsedSql out = parseText(sql);
    QMutexLocker lock(&g_keptLock);
    if (g_kept.size() >= MaxKept)
        g_kept.clear();
    g_kept.insert(sql, out);
    return out;
}

} // namespace ParamParser

namespace {

ParsedSql parseText(const QString &sql)
{
    ParsedSql out;
    out.positional.reserve(sql.size());
    qsizetype from = 0;
    for (const SqlToken &t : SqlLexer::tokens(sql, &out.polymorphicCalls)) {
        if (t.kind != SqlToken::Kind::Parameter)
            continue;
        out.positional += QStringView(sql).mid(from, t.begin - from);
        const QString name = sql.mid(t.begin + 1, t.length - 1);
        out.occurrences << name;
        out.calls << t.polymorphicCall;
        bool known = false;
        for (const QString &k : std::as_const(out.names)) {
            if (k.compare(name, Qt::CaseInsensitive) == 0) {
                known = true;
                break;
            }
        }
        if (!known)
            out.names << name;
        out.offsets << out.positional.size();
        out.positional += QLatin1Char('?');
        from = t.begin + t.length;
    }
    out.positional += QStringView(sql).mid(from);
    return out;
}

} // namespace

namespace ParamParser {

bool isBlank(const QString &sql)
{
    return SqlLexer::isBlank(sql);
}

} // namespace ParamParser
