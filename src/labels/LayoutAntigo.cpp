/*
 * Turns an old-style field list into a SQL statement and its result into printer text.
 * MontarColunaLayout makes one select expression per field, using the open data statement to learn
 * column types; MontarSqlEtiqueta wraps these around that statement. Once the result is open,
 * LinhasArquivoEtiqueta or TextoDiretoEtiqueta reads it back. The aliases link the two halves:
 * they carry the record order used to group lines and the "UNICODE" mark that triggers decoding.
 */
#include "LayoutAntigo.h"

#include "labels/SaidaImpressora.h"

#include "db/Query.h"
#include "framework/HexText.h"

namespace {

enum class TipoColuna { Nenhum, Numero, Data, Texto };

// Types not listed, such as booleans or plain times, give Nenhum, and the field then produces no
// expression.
TipoColuna ClassificarColuna(const Field &campo)
{
    switch (campo.type().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoColuna::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TipoColuna::Data;
    case QMetaType::QString:
        return TipoColuna::Texto;
    default:
        return TipoColuna::Nenhum;
    }
}

// Doubling the quotes keeps the text inside its literal: D'OESTE becomes 'D''OESTE'.
QString Literal(const QString &texto)
{
    QString r = texto;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

QString Identificador(const QString &nome)
{
    QString r = nome;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// Upper case makes names compare equal even if the server changes the case of an unquoted alias.
QString RegistroDaColuna(const QString &nome)
{
    const qsizetype p = nome.indexOf(QLatin1Char('_'));
    return (p < 0 ? nome : nome.left(p)).toUpper();
}

} // namespace

// Trimming wins over padding when both flags are set. A fixed text KG of width 5 in record 2,
// padded, gives " RPAD('KG', 5) AS X2". RPAD also cuts longer values, so tamanho is an exact
// width.
QString MontarColunaLayout(const CampoLayout &campo, Query &dados)
{
    const bool fixo = campo.fixo == 1;
    const bool apara = campo.eliminaEspacoVazio == 1;
    const QString len = QString::number(campo.tamanho.toLongLong());
    const QString alias = QStringLiteral(" AS X")
                          + QString::number(campo.ordemRegistro.toLongLong())
                          + (campo.tipo == QLatin1String("U") ? QStringLiteral("UNICODE")
                                                              : QString());

    QString expr;
    if (campo.tipo != QLatin1String("V") && campo.tipo != QLatin1String("U")) {
        const QString txt = Literal(campo.conteudo);
        // Both values go into one arg() call on purpose: chained calls would also replace a "%2"
        // that happens to be in the layout's text.
        if (fixo && !apara)
            expr = QStringLiteral(" RPAD(%1, %2)").arg(txt, len);
        else if (apara)
            expr = QStringLiteral(" TRIM(%1)").arg(txt);
        else
            expr = txt;
        return expr + alias;
    }

    Field &coluna = dados.fieldByName(campo.conteudo.trimmed());
    // Quoted identifiers are case-sensitive, so the name reported by the dataset is used and not
    // the layout's spelling.
    const QString col = Identificador(coluna.name());
    const QString fmt = Literal(campo.formato);
    // Sets a decimal comma and a point for thousands, independent of the session's settings. The
    // inner quotes are doubled because this is already a SQL literal.
    static const QString nls = QStringLiteral("'NLS_NUMERIC_CHARACTERS='',.'''");
    switch (ClassificarColuna(coluna)) {
    case TipoColuna::Numero: {
        const QString toChar = QStringLiteral("TO_CHAR(%1, %2, %3)").arg(col, fmt, nls);
        // TO_CHAR leaves room for the sign in front, so the number is trimmed before padding: 12.5
        // with picture 990D00 and width 8 becomes "12,50" plus three spaces.
        if (fixo && !apara)
            expr = QStringLiteral(" RPAD(TRIM(%1), %2)").arg(toChar, len);
        else if (fixo)
            expr = QStringLiteral(" TRIM(%1)").arg(toChar);
        else if (!apara)
            expr = QLatin1Char(' ') + toChar;
        else
            expr = QStringLiteral(" TRIM( %1)").arg(toChar);
        break;
    }
    case TipoColuna::Data: {
        const QString toChar = QStringLiteral("TO_CHAR(%1 , %2)").arg(col, fmt);
        if (fixo && !apara)
            expr = QStringLiteral(" RPAD(%1, %2)").arg(toChar, len);
        else if (fixo)
            expr = QStringLiteral(" TRIM(%1)").arg(toChar);
        else if (!apara)
            expr = QLatin1Char(' ') + toChar;
        else
            expr = QStringLiteral(" TRIM( %1)").arg(toChar);
        break;
    }
    case TipoColuna::Texto:
        if (fixo && !apara)
            expr = QStringLiteral(" RPAD(%1, %2)").arg(col, len);
        else if (apara)
            expr = QStringLiteral(" TRIM(%1)").arg(col);
        else
            expr = QLatin1Char(' ') + col;
        break;
    case TipoColuna::Nenhum:
        // An empty result means there is nothing to select, so a caller must leave it out of the
        // list given to MontarSqlEtiqueta.
        return {};
    }
    return expr + alias;
}

QString MontarSqlEtiqueta(const QStringList &expressoes, const QString &sqlDados)
{
    // The data statement goes on lines of its own (a trailing comment cannot swallow the
    // parenthesis) and the derived table gets a name, which some servers require.
    QString dados = sqlDados.trimmed();
    // A semicolon would be invalid inside the parentheses; the loop also handles several, with
    // spaces between them.
    while (dados.endsWith(QLatin1Char(';')))
        dados = dados.chopped(1).trimmed();
    const QString de =
        QStringLiteral("   FROM (\n") + dados + QStringLiteral("\n) dados_etiqueta");
    if (expressoes.isEmpty())
        return QStringLiteral("SELECT NULL LINHA") + de;
    return QStringLiteral("SELECT ") + expressoes.join(QStringLiteral(",\r")) + de;
}

// Only neighbouring columns are joined, so the fields of a record must be adjacent in the select
// list. X1 = "AB", X1_1 = "CD" and X2 = "E" give the lines "ABCD" and "E".
QStringList LinhasArquivoEtiqueta(Query &etiqueta)
{
    QStringList linhas;
    const int n = etiqueta.fieldCount();
    // Protects registros.at(0) below.
    if (n == 0)
        return linhas;
    QStringList registros;
    for (int i = 0; i < n; ++i)
        registros << RegistroDaColuna(etiqueta.field(i).name());
    for (etiqueta.first(); !etiqueta.eof(); etiqueta.next()) {
        QString atual = registros.at(0);
        QString buffer;
        for (int i = 0; i < n; ++i) {
            if (registros.at(i) != atual) {
                linhas << AparaTexto(buffer);
                buffer = etiqueta.field(i).asString();
                atual = registros.at(i);
            } else {
                buffer += etiqueta.field(i).asString();
            }
        }
        // The last record of a row has no following change of name to flush it. Records never
        // continue into the next row.
        linhas << AparaTexto(buffer);
    }
    return linhas;
}

// Nothing is put between values or rows, so any separator or line end the printer needs has to
// come from the data itself.
QString TextoDiretoEtiqueta(Query &etiqueta)
{
    QString texto;
    const int n = etiqueta.fieldCount();
    QList<bool> unicode;
    for (int i = 0; i < n; ++i)
        unicode << etiqueta.field(i).name().contains(QLatin1String("UNICODE"),
                                                     Qt::CaseInsensitive);
    for (etiqueta.first(); !etiqueta.eof(); etiqueta.next()) {
        for (int i = 0; i < n; ++i) {
            const QString valor = etiqueta.field(i).asString();
            texto += unicode.at(i) ? HexParaUnicode(valor.toLatin1()) : valor;
        }
    }
    return texto;
}
