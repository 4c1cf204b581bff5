#include "CamposLeitura.h"

CamposLeitura CamposLeitura::cortar(const QString &leitura)
{
    CamposLeitura c;
    bool ok = false;
    const qlonglong codigo = leitura.mid(0, 9).trimmed().toLongLong(&ok);
    c.codigoProduto = ok && codigo >= 0 ? QString::number(codigo) : QStringLiteral("0");
    c.numeroCaixa = leitura.mid(9, 10);
    c.temperatura = leitura.mid(19, 1);
    c.tipoLinha = leitura.mid(20, 1);
    c.pecas = leitura.mid(22, 2);
    QString peso = leitura.mid(25);
    const qsizetype g = peso.indexOf(QLatin1Char('g'));
    if (g >= 0)
        peso.remove(g, 1);
    c.pesoTexto = peso;
    const double gramas = peso.trimmed().toDouble(&ok);
    c.pesoKg = ok && gramas > 0 ? gramas / 1000.0 : 0;
    return c;
}
