#include "PreenchimentoTemplate.h"

#include "framework/HexText.h"

namespace {

// The identifiers the statement writes between double quotes ("" inside stands for one quote).
// String literals (with '' and, for E'...', backslash escapes) and comments are skipped, so a
// quote inside them is no identifier.
QStringList IdentificadoresEntreAspas(const QString &sql)
{
    QStringList nomes;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            const bool barraEscapa =
                i > 0 && (sql.at(i - 1) == QLatin1Char('E') || sql.at(i - 1) == QLatin1Char('e'))
                && (i < 2 || !(sql.at(i - 2).isLetterOrNumber() || sql.at(i - 2) == u'_'));
            ++i;
            while (i < n) {
                if (barraEscapa && sql.at(i) == QLatin1Char('\\')) {
                    i += 2;
                } else if (sql.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && sql.at(i + 1) == QLatin1Char('\'')) {
                        i += 2;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    ++i;
                }
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (c == QLatin1Char('"')) {
            QString nome;
            ++i;
            while (i < n) {
                if (sql.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && sql.at(i + 1) == QLatin1Char('"')) {
                        nome += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                nome += sql.at(i++);
            }
            nomes << nome;
        } else {
            ++i;
        }
    }
    return nomes;
}

} // namespace

QString NomeColunaEtiqueta(const QString &nomeDriver, const QString &sql)
{
    // Layouts were written for a server that folds unquoted names to upper case and keeps a
    // quoted one as written. Drivers differ (PostgreSQL folds to lower case, SQLite keeps what
    // was typed), so the statement itself tells whether the name was quoted.
    if (IdentificadoresEntreAspas(sql).contains(nomeDriver))
        return nomeDriver;
    return nomeDriver.toUpper();
}

QString PreencherTemplate(const QString &modelo, const QStringList &colunas,
                          const QStringList &valores)
{
    QString texto = modelo;
    const qsizetype n = qMin(colunas.size(), valores.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString marca = QStringLiteral("<<") + colunas.at(i) + QStringLiteral(">>");
        if (texto.contains(marca, Qt::CaseSensitive))
            texto.replace(marca, valores.at(i), Qt::CaseInsensitive);
        const QString marcaUnicode =
            QStringLiteral("<<UNICODE ") + colunas.at(i) + QStringLiteral(">>");
        if (texto.contains(marcaUnicode, Qt::CaseSensitive))
            texto.replace(marcaUnicode, HexParaUnicode(valores.at(i).toLatin1()),
                          Qt::CaseInsensitive);
    }
    return texto;
}
