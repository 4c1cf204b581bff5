/*
 * Converts between Qt date-times and fractional day counts, reads row values with a neutral result
 * for null, and resets the per-box fields before the next box.
 */
#include "EstadoCaixa.h"

#include <cmath>

namespace {
const QDate kOrigemDias(1899, 12, 30);
}

double DiasDeData(const QDateTime &data)
{
    if (!data.isValid())
        return 0;
    const double dias = kOrigemDias.daysTo(data.date());
    return dias + data.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime DataDeDias(double dias)
{
    // floor, not truncation, keeps the fraction non-negative before the origin: -0.25 splits into
    // day -1 plus 64800000 ms, giving 29/12/1899 18:00, which DiasDeData turns back into -0.25.
    const qint64 inteiros = static_cast<qint64>(std::floor(dias));
    const qint64 ms = qRound64((dias - inteiros) * 86400000.0);
    // A fraction that rounds up to 86400000 ms would not fit in a QTime; adding it to midnight
    // carries it into the next day instead.
    return QDateTime(kOrigemDias.addDays(inteiros), QTime(0, 0)).addMSecs(ms);
}

double TLinhaConsulta::numero(const QString &nome) const
{
    const QVariant v = valor(nome);
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

QString TLinhaConsulta::texto(const QString &nome) const
{
    const QVariant v = valor(nome);
    if (!v.isValid() || v.isNull())
        return QString();
    return v.toString();
}

void TEstadoCaixa::LimparVariaveis()
{
    vERRO.clear();
    FCodigoProduto.clear();
    FNumeroCaixa.clear();
    FTemperatura.clear();
    FTipoLinha.clear();
    FPecas.clear();
    FPeso.clear();
    FPesoUN.clear();
    FSequencialProduto.clear();
    FRetorno.clear();
    numero_op.clear();
    data_producao = QVariant();
    data_Validade = QVariant();
    data_abate = QVariant();
    vIdLoteEntrada = 0;
    vPesoPadraoReal = 0;
    idioma_padrao = 0;
    generica = 0;
    vIdProcesso = 0;
    codigo_almoxarifado = 0;
    layout_padrao = true;
    // The lot of the previous box must not leak into a refused box's records.
    id_lote_separacao = 0;
    sequencia_etiqueta = 0;
}
