#pragma once

#include "labels/Etiqueta.h"
#include "labels/ParametrosEtiqueta.h"

#include <QStringList>
#include <optional>

class Query;

// The values a job gives to a layout's data statement, by parameter name. A value is given
// only when the statement has a parameter of that name; the database look-ups behind a few
// of them (station, line company) run only then, once per job.
class ValoresImpressao
{
public:
    ValoresImpressao(const TEtiqueta &etiqueta, int quantidadeEtiquetasInternas);

    // New layouts: one entry per known parameter of the statement, plus one text entry per
    // row of the job's extra parameters.
    void PreencherLista(TParametrosEtiquetaList &lista, const QStringList &parametros);

    // Old-style layouts: binds every known parameter of the statement with its type.
    // Throws ErroEtiqueta when a value does not fit its type.
    void VincularLayoutAntigo(Query &dados);

    // The company the layouts receive: the line's company when the job has a line.
    QVariant EmpresaDaLinha();
    QVariant Maquina();

private:
    struct Entrada
    {
        TipoDado tipo = TipoDado::Desconhecido;
        QVariant valor;
    };
    std::optional<Entrada> Valor(const QString &nome, bool layoutNovo);

    const TEtiqueta &m_etq;
    int m_quantidadeInternas = 0;
    std::optional<QVariant> m_empresaLinha;
    std::optional<QVariant> m_maquina;
    std::optional<QVariant> m_empresaConectada;
};
