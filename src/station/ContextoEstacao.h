#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <random>

class Database;
class CacheEtiquetas;

// What a station reads once per start (per company, line or product movement) instead of
// once per box: it does not change during a shift, and each read is a round trip to a server.
struct CacheInicio
{
    // Company parameters (torva_pcp.parametros) by company.
    QHash<int, QVariantMap> parametros;
    // Lines other than the selected one (the pseudo-line "TODAS") by key.
    QHash<int, QVariantMap> linhas;
    // The box number's settings of a line: the company's picture and factory code flag, the
    // line's factory code. Not kept while they cannot be read (the box gets an empty number).
    struct NumeroCaixa
    {
        QString formato;
        bool imprimeEmpresa = false;
        QString codigoFabrica;
    };
    QHash<int, NumeroCaixa> numeroCaixa;
    // Movement species of a movement type (torva_mat.tipo_movimentacao).
    QHash<QString, QString> especieMovimento;

    // What the station last counted of an order item (boxes, or kg): up to which lot entry,
    // and how many of its own boxes it recorded since it last counted it whole.
    struct ContagemItem
    {
        double produzido = 0;
        qint64 ateLoteEntrada = 0;
        int caixasDesdeContagemInteira = 0;
    };
    QHash<qint64, ContagemItem> itens;
};

// What the station knows for the whole run, shared by the cycle, the order and product rules,
// the lot separation and the recording: the database, the line chosen in the window and its
// settings, the company parameters, the station's name and flags. Filled once when the
// station starts and read by the reading thread only (the window keeps its own copies).
//
// Row values are kept by lower-case column name, so callers need not care how each backend
// spells them.
struct ContextoEstacao
{
    // The database the cycle runs on. The reading thread uses it from its own thread, so its
    // statements go through a connection of their own.
    Database *db = nullptr;

    // The line selected in the window (0 = the pseudo-line "TODAS") and its company.
    int idLinhaSelecionada = 0;
    int codigoEmpresa = 0;
    // Columns of Q_LinhaProducao for the selected line (id_linha_producao, codigo_empresa,
    // fornecedor_esteira_automat, imprime_etiqueta_erro, timeout_pesagem, codigo_fabrica, ...).
    QVariantMap linhaProducao;
    // Company parameters of Q_Parametros (producao, reprocessamento, reclassificacao,
    // informar_layout_reprocesso, habilitado_ue, imprime_empresa, sif, ...).
    QVariantMap parametros;
    // The station's scale and reader settings row (Q_ParametrosProducao): porta_impressora_1...
    QVariantMap parametrosProducao;
    // The current row of Q_Processo (id_processo, agrupar, possui_processo_irmao); empty when
    // the line has no manual-output process.
    QVariantMap processo;

    // Station name shown in the window (NomeTerminal).
    QString nomeEstacao;
    // Production date picked in the window (the grid's date).
    QDate dataTela;
    // ValorConfiguracao("utiliza_rendimento"), 0 when null.
    int utiliza_rendimento = 0;
    // Inspection number of the last box's company, as the window shows it.
    QString codigoSIF;
    // Conveyor supplier of the line ("Asuan", "Aplipack", "Torfresma", "WR Automação", or
    // anything else for the serial reader and scale).
    QString vEsteira;
    // Company parameter habilitado_ue is 1.
    bool vHabilitado_UE = false;

    // Seeded at the start of each run; the lot separation draws its samples from it. Tests
    // seed it with a fixed value.
    std::mt19937 gerador{std::random_device{}()};
    void semear(unsigned semente) { gerador.seed(semente); }
    // A whole number from 0 to n - 1 (0 when n < 1).
    int aleatorio(int n)
    {
        if (n < 1)
            return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(gerador);
    }

    // Read once per start; the label layouts and the station's printing settings likewise,
    // shared with the label jobs of this station.
    CacheInicio cache;
    std::shared_ptr<CacheEtiquetas> cacheEtiquetas;

    // The server's time as the box's first statement read it; each box reads it once.
    QDateTime agoraCaixa;

    // Monitor line (the window's memo, or standard output for the headless station).
    std::function<void(const QString &)> monitor;
    void monitorar(const QString &texto) const
    {
        if (monitor)
            monitor(texto);
    }

    // The database server's current date-time: the box's, when its first statement read it,
    // else DataHoraServidor (tests may set their own clock).
    std::function<QDateTime()> relogioServidor;
    QDateTime DataHoraServidor() const;

    // Value of a column of the selected line / of the company parameters, by any case.
    QVariant valorLinha(const QString &coluna) const
    {
        return linhaProducao.value(coluna.toLower());
    }
    QVariant parametro(const QString &coluna) const { return parametros.value(coluna.toLower()); }
    QVariant parametroProducao(const QString &coluna) const
    {
        return parametrosProducao.value(coluna.toLower());
    }
    QVariant valorProcesso(const QString &coluna) const
    {
        return processo.value(coluna.toLower());
    }
};
