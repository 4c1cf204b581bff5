/*
 * Builds box numbers from a sequence value and a picture, either as a finished string or as SQL
 * text that computes the same digits inside a statement. GerarNovoNumeroCaixa reads the line's
 * factory code and the company's settings, takes the next sequence value and passes it to
 * FormatarNumeroPicture. Both picture routines give surplus digits to the leftmost position, so a
 * change to the rule in one has to be made in the other.
 */
#include "NumeroCaixa.h"

#include "db/Query.h"
#include "framework/ServerFunctions.h"
#include "framework/ValueLookups.h"

#include <stdexcept>

// Walks the picture from its last character to its first, taking one digit off the end of the
// number at each digit position. 12345 with "00-00" yields 5, 4, the dash, 3 and then the
// remaining 12, so 123-45; 7 with "000" yields 007.
QString FormatarNumeroPicture(qint64 numero, const QString &picture)
{
    const bool negativo = numero < 0;
    QString digitos = QString::number(negativo ? -numero : numero);
    if (digitos == QLatin1String("0"))
        digitos.clear(); // zero is not significant: "#" shows nothing, "0" shows 0
    qsizetype primeiro = -1;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        if (picture.at(i) == QLatin1Char('0') || picture.at(i) == QLatin1Char('#')) {
            primeiro = i;
            break;
        }
    }
    // A picture without digit positions comes back as it is, with neither the number nor its sign.
    if (primeiro < 0)
        return picture;
    QString r;
    for (qsizetype i = picture.size() - 1; i >= 0; --i) {
        const QChar c = picture.at(i);
        if (c != QLatin1Char('0') && c != QLatin1Char('#')) {
            // Literals are copied even where the "#" positions around them stay blank: 5 with
            // "#-##" gives "-5".
            r.prepend(c);
            continue;
        }
        if (i == primeiro) {
            if (!digitos.isEmpty()) {
                r.prepend(digitos);
                digitos.clear();
            } else if (c == QLatin1Char('0')) {
                r.prepend(QLatin1Char('0'));
            }
            continue;
        }
        if (!digitos.isEmpty()) {
            r.prepend(digitos.back());
            digitos.chop(1);
        } else if (c == QLatin1Char('0')) {
            r.prepend(QLatin1Char('0'));
        }
    }
    // The sign goes before any leading literal: -5 with "A0" gives "-A5".
    return negativo ? QLatin1Char('-') + r : r;
}

QString GerarNovoNumeroCaixa(const QString &nomeBanco, double idLinhaProducao,
                             QString &codigoFabrica)
{
    try {
        Query fabrica(nomeBanco);
        fabrica.setSql(QStringLiteral("SELECT lp.codigo_fabrica FROM torva_pcp.linha_producao lp"
                                      " WHERE lp.id_linha_producao = :id_linha_producao"));
        fabrica.setParam(QStringLiteral("id_linha_producao"), idLinhaProducao);
        fabrica.open();
        // No row clears the caller's code, while a failed query leaves it as it came in; the
        // suffix below works with whatever it then holds.
        codigoFabrica = fabrica.isEmpty() ? QString() : fabrica.field(0).asString();
    } catch (const std::exception &) {
        // the factory code is optional here
    }

    try {
        const QVariant empresa = BuscaValor(
            QStringLiteral("TORVA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
            QStringLiteral("ID_LINHA_PRODUCAO"), QString(), idLinhaProducao);
        Query parametros(nomeBanco);
        parametros.addSql(
            QStringLiteral("SELECT p.formato_numero_caixa, e.sif, p.imprime_empresa"));
        parametros.addSql(QStringLiteral("  FROM torva_pcp.parametro_numero_etiqueta p"));
        parametros.addSql(QStringLiteral("  JOIN torva_fis.empresa e"
                                         " ON p.codigo_empresa = e.codigo_empresa"));
        parametros.addSql(QStringLiteral(" WHERE e.codigo_empresa = :codigo_empresa"));
        parametros.setParam(QStringLiteral("codigo_empresa"), empresa.toDouble());
        parametros.open();
        QString formato;
        int imprimeEmpresa = 0;
        if (!parametros.isEmpty()) {
            formato = parametros.field(0).asString();
            imprimeEmpresa = parametros.field(2).asInteger();
        }
        // Taken only after the settings are read, so a failed look-up uses up no value. A bad
        // factory code further down fails after this point and leaves a gap in the numbering.
        const auto sequencial =
            qint64(ProximoSequencial(QStringLiteral("TORVA_PCP.SQ_NUMERO_CAIXA")));
        QString numero = FormatarNumeroPicture(
            sequencial, formato.isEmpty() ? QStringLiteral("00000000") : formato);
        if (imprimeEmpresa == 1) {
            bool ok = false;
            const int codigo = codigoFabrica.trimmed().toInt(&ok);
            // An empty or non-numeric code gives up the whole box number rather than returning one
            // without its suffix. With the default picture, sequence 123 and code 45 give
            // 00000123045.
            if (!ok)
                throw std::runtime_error("factory code is not a number");
            numero += FormatarNumeroPicture(codigo, QStringLiteral("000"));
        }
        return numero;
    } catch (const std::exception &) {
        return {};
    }
}

// The digitos text is pasted three times into each position's CASE, so it must yield the same
// value at every evaluation; an expression that advances a sequence would not do.
QString ExpressaoNumeroPicture(const QString &picture, const QString &digitos)
{
    const auto literal = [](const QString &texto) {
        // Doubling the quotes keeps a quote in the picture from ending the SQL literal early.
        return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''"))
               + QLatin1Char('\'');
    };
    qsizetype posicoes = 0;
    for (const QChar c : picture)
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            ++posicoes;
    if (posicoes == 0)
        return literal(picture);
    // As FormatarNumeroPicture: digit positions are filled from the right; the leftmost one
    // takes every digit left over.
    QStringList partes;
    QString fixo;
    qsizetype daDireita = posicoes;
    for (const QChar c : picture) {
        if (c != QLatin1Char('0') && c != QLatin1Char('#')) {
            fixo += c;
            continue;
        }
        if (!fixo.isEmpty()) {
            partes << literal(fixo);
            fixo.clear();
        }
        const QString vazio = c == QLatin1Char('0') ? QStringLiteral("'0'") : QStringLiteral("''");
        // Leftmost position: everything but the last posicoes - 1 digits. For "00" and '1234' it
        // yields '123', and the next position adds '4'; for '7' the length test fails and it
        // yields '0'.
        if (daDireita == posicoes) {
            partes << QStringLiteral("CASE WHEN length(%1) >= %2 THEN substr(%1, 1, length(%1) - %3)"
                                     " ELSE %4 END")
                          .arg(digitos)
                          .arg(posicoes)
                          .arg(posicoes - 1)
                          .arg(vazio);
        } else {
            partes << QStringLiteral("CASE WHEN length(%1) >= %2 THEN substr(%1, length(%1) - %3, 1)"
                                     " ELSE %4 END")
                          .arg(digitos)
                          .arg(daDireita)
                          .arg(daDireita - 1)
                          .arg(vazio);
        }
        --daDireita;
    }
    if (!fixo.isEmpty())
        partes << literal(fixo);
    // The parentheses keep the concatenation together when it is placed inside a larger
    // expression.
    return QLatin1Char('(') + partes.join(QStringLiteral(" || ")) + QLatin1Char(')');
}
