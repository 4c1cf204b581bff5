#pragma once

#include "labels/Etiqueta.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

class Database;

// Printing a recorded box's label again, with the reason the user gives: which box, whether
// it may be reprinted, and the label job with its second-copy flag (put back when the print
// fails) and its second-copy row (written only once the copy printed). The station window and the
// headless station both use it; it runs on the caller's thread and database.
class ReimpressaoEtiqueta
{
public:
    // The screen whose rights decide who may reprint: the station window's.
    static const QString Tela;

    enum class Situacao {
        Permitida,          // the box may be printed again
        Impressa,           // printed again
        CaixaDesconhecida,  // no such box
        CaixaRecusada,      // the row is a refused box or a failed cycle: no label exists
        CaixaSemNumero,     // a box recorded without a number cannot be told from another
        CaixaEstornada,     // reversed or cancelled
        SemPermissao,       // the user may not insert or may not change on the station's screen
        MotivoDesconhecido, // no such reason
        FalhaImpressao,     // the label did not reach the printer
    };

    struct Caixa
    {
        Situacao situacao = Situacao::CaixaDesconhecida;
        qlonglong idLoteEntrada = 0;
        QString numeroCaixa;
        // The lot entry with its product, line and lot columns (lower-case names).
        QVariantMap linha;
    };

    ReimpressaoEtiqueta(Database &db, const QString &nomeEstacao);

    // The box of a log row of the station's grid.
    Caixa CaixaDoRegistro(qlonglong idProducaoAutomatica);
    // The box by the number on its label or, when no box has that number, by its pre-label's
    // number (the grid's "Serial").
    Caixa CaixaPorNumero(const QString &numero);

    // May the session's user reprint on the station? Not when a right to insert or to change
    // is taken away on its screen: a reprint adds a second-copy row and changes the box.
    bool UsuarioPodeReimprimir();

    // The reasons to choose from, by key.
    QList<QPair<qlonglong, QString>> Motivos();
    bool MotivoExiste(qlonglong idMotivo);

    // Prints the box's label again with the reason, after checking the box, the user's right
    // and the reason; waits for the generator. Impressa when the label left for the printer.
    // Raises DbError for a failing look-up.
    Situacao Reimprimir(const Caixa &caixa, qlonglong idMotivo);

    // The label job of a reprint.
    TEtiqueta MontarEtiqueta(const Caixa &caixa, qlonglong idMotivo);

    // What the operator is told, translated.
    static QString Texto(Situacao situacao, const QString &numeroCaixa = {});

private:
    Caixa CaixaDoLoteEntrada(qlonglong idLoteEntrada);
    QString PortaImpressora(const QVariant &codigoEmpresa);
    // The second copy's flag of every box of the number, and its row.
    int FlagSegundaVia(const QString &numeroCaixa);
    void MarcarSegundaVia(const QString &numeroCaixa, int valor);
    void RegistrarSegundaVia(const Caixa &caixa, qlonglong idMotivo);
    double Layout(const Caixa &caixa);

    Database &m_db;
    QString m_nomeEstacao;
};
