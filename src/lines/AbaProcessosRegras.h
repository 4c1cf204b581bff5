#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVariant>

class Query;

// Rules of a line's processes, their work stations and products: defaults, checks before a
// process is written, the look-ups of the editors and the check made when the line editor
// closes. Everything runs without a display.
class AbaProcessosRegras
{
    Q_DECLARE_TR_FUNCTIONS(AbaProcessosRegras)
public:
    // SEQUENCIA of a new process: the largest one of the line's other processes plus 1 (1 for
    // the first). The line's processes are those of the dataset, changes not yet saved included.
    static int proximaSequencia(Query &processos);
    // "A" when the shown text starts with "AUTOM" (any case), otherwise "M".
    static QString codigoPesagem(const QString &descricao);
    // The text shown for a stored code: "AUTOMÁTICA" for "A", "MANUAL" for anything else.
    static QString descricaoPesagem(const QVariant &codigo);
    // Another row of the line's processes has the current row's process.
    static bool processoCadastrado(Query &processos);

    // Checks a process row before it is written and sets its weighing codes. Returns the
    // warning (empty when the row may be written) and in campo the field to focus.
    static QString validaProcesso(Query &processo, QString *campo);

    // The warning that keeps the line editor open, empty when it may close: over the saved
    // processes of a line, or over the rows of the editor's dataset.
    static QString verificaFechamento(const QVariant &idLinha);
    static QString verificaFechamento(Query &processos);

    // ESTACAO and NOME_ALIAS of a work station not yet used by the process on that side;
    // false when there is no such station.
    static bool estacaoDisponivel(const QVariant &idParametroBalanca, const QString &tipo,
                                  const QVariant &idProcesso, QString *estacao,
                                  QString *nomeAlias);
    // The same for the current row of a process side's stations as the editor holds them
    // (changes not yet saved included).
    static bool estacaoDisponivel(Query &terminais, QString *estacao, QString *nomeAlias);
    // SEQUENCIAL_PRODUTO of a product code; null when unknown.
    static QVariant sequencialProduto(const QVariant &codigoProduto);

    // Statements of the search dialogs. The values come from the datasets (numbers and the
    // side letter), never from typed text.
    static QString sqlPesquisaProcesso();
    static QString sqlPesquisaAlmoxarifado(const QVariant &codigoEmpresa);
    static QString sqlPesquisaEstacao(const QString &tipo, const QVariant &idProcesso);
    static QString sqlPesquisaProduto(const QVariant &idProcTerm);

    // Dataset statements.
    static void prepara_Q_LinhaProcesso(Query &q);
    static void prepara_Q_Terminais(Query &q, bool comQuantidade);
    static void prepara_Q_Produto(Query &q);

    static QString mensagemFechamento();
};
