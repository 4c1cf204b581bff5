#pragma once

#include <QString>

// A box reading cut into its fields (1-based positions): product code 1-9, pre-label 10-19,
// temperature mark 20, line type mark 21, pieces 23-24, separator 25, weight in grams from 26
// followed by "g".
struct CamposLeitura
{
    QString codigoProduto; // the number read, without leading zeros; "0" when not a number
    QString numeroCaixa;   // pre-label number, as read
    QString temperatura;
    QString tipoLinha;
    QString pecas;
    QString pesoTexto;     // positions 26 to the end, the first "g" removed
    double pesoKg = 0;     // 0 when the weight is not digits, or zero

    static CamposLeitura cortar(const QString &leitura);
    bool pesoValido() const { return pesoKg > 0; }
    // The pre-label part means "no pre-label".
    bool semPreEtiqueta() const
    {
        return numeroCaixa.trimmed().isEmpty() || numeroCaixa == QLatin1String("0000000000");
    }
};
