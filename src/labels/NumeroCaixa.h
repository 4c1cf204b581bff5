#pragma once

#include <QString>

// Formats a whole number with a picture: "0" a digit always shown, "#" a digit shown only
// when significant, any other character copied. Digits beyond the picture's go in front.
QString FormatarNumeroPicture(qint64 numero, const QString &picture);

// A new box number for a line: the next value of TORVA_PCP.SQ_NUMERO_CAIXA formatted with
// the company's picture ("00000000" when none), followed by the line's factory code as
// "000" when the company prints it. Also gives the factory code read. Any failure gives an
// empty box number. Runs on the named database.
QString GerarNovoNumeroCaixa(const QString &nomeBanco, double idLinhaProducao,
                             QString &codigoFabrica);

// The same picture as an SQL text expression over `digitos`, a text expression of the number's
// digits ('' for zero): the box number is written by the statement that takes its sequence
// value. Portable SQL (length, substr, ||).
QString ExpressaoNumeroPicture(const QString &picture, const QString &digitos);
