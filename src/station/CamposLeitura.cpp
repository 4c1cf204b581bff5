#include "CamposLeitura.h"

#include <QRegularExpression>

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
    // Grams are digits only: a sign, a point, an exponent or any other character makes the
    // weight unread, never a different number.
    static const QRegularExpression gramasDigitos(QStringLiteral("^[0-9]+$"));
    const QString gramasTexto = peso.trimmed();
    const double gramas =
        gramasDigitos.match(gramasTexto).hasMatch() ? gramasTexto.toDouble(&ok) : 0.0;
    c.pesoKg = ok && gramas > 0 ? gramas / 1000.0 : 0;
    return c;
}
