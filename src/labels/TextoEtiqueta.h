#pragma once

#include <QCoreApplication>
#include <QString>

// An operator's message of the label routines in the session's language. Sources are marked
// where they are written with QT_TRANSLATE_NOOP("Etiqueta", ...); the routines run on label
// threads, outside any window.
inline QString TextoEtiqueta(const char *fonte)
{
    return QCoreApplication::translate("Etiqueta", fonte);
}

// A bind parameter whose value does not convert to its data type.
inline QString MensagemParametroInvalido(const QString &nome, const QString &valor, int tipo)
{
    return TextoEtiqueta(QT_TRANSLATE_NOOP("Etiqueta", "Atenção Problemas no parâmetro %1 com "
                                                       "valor %2 e tipo de dados %3"))
        .arg(nome, valor, QString::number(tipo));
}
