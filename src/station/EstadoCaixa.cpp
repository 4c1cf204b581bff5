#include "EstadoCaixa.h"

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
