#include "TextRoutines.h"

#include <QLocale>

QString SomenteDigitos(const QString &texto)
{
    QString digits;
    digits.reserve(texto.size());
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

double TextoParaReal(const QString &texto, double padrao)
{
    QString copy = texto.trimmed();
    // '.' marks thousands in the plant's numbers (box numbers such as "1.234").
    copy.remove(u'.');
    QLocale locale;
    if (locale.decimalPoint() != QStringLiteral(",")) {
        // Read the plant's format the same way on a workstation set up otherwise.
        copy.replace(u',', u'.');
        locale = QLocale::c();
    }
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(copy, &ok);
    return ok ? value : padrao;
}

QString trimBlanksAndControls(const QString &texto)
{
    qsizetype begin = 0;
    qsizetype end = texto.size();
    while (begin < end && texto.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && texto.at(end - 1).unicode() <= u' ')
        --end;
    return texto.mid(begin, end - begin);
}
