#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVariant>

class Query;

// Rules of a line's inputs: the debit account per material family and group.
class GradeInsumosRegras
{
    Q_DECLARE_TR_FUNCTIONS(GradeInsumosRegras)
public:
    struct Achado
    {
        bool encontrado = false;
        QVariant codigo;
        QString descricao;
        QVariant conta; // accounts only: the number shown
    };

    // Checks an input before it is written; the error, empty when it may be written.
    // foco is set when the family edit should take the focus.
    static QString validaInsumo(Query &insumo, bool *focoFamilia = nullptr);

    static Achado buscaFamilia(const QString &codigo);
    // An active group of the family; the group code is bound as typed text.
    static Achado buscaGrupo(const QVariant &familia, const QString &grupo);
    // An active account of the line's company (or of a company the line's company is a
    // branch of), by its number.
    static Achado buscaConta(const QString &conta, const QVariant &codigoEmpresa);
    static QVariant numeroConta(const QVariant &codigoContaContabil);

    static QString sqlPesquisaFamilia();
    static QString sqlPesquisaGrupo(const QVariant &familia, const QVariant &idLinha);
    static QString sqlPesquisaConta(const QVariant &codigoEmpresa);

    static void prepara_Q_Insumos(Query &q);
};
