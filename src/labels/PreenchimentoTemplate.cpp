#include "PreenchimentoTemplate.h"

#include "framework/HexText.h"

QString NomeColunaEtiqueta(const QString &nomeDriver)
{
    for (const QChar c : nomeDriver) {
        if (c.isUpper())
            return nomeDriver;
    }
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
