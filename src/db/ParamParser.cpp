#include "ParamParser.h"

#include "SqlLexer.h"

namespace ParamParser {

ParsedSql parse(const QString &sql)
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

bool isBlank(const QString &sql)
{
    return SqlLexer::isBlank(sql);
}

} // namespace ParamParser
