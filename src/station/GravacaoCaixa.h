#pragma once

#include "EstadoCaixa.h"

#include "labels/Etiqueta.h"

#include <QString>
#include <QVariantMap>

class Database;
struct ContextoEstacao;

// Writes what the cycle decided about a box: the recorded box (box number, lot entry, item
// completion, log row), the log rows of refused boxes and failed cycles, and the production
// label request. Statements run on the calling thread's connection; the caller owns the
// transaction.
class GravacaoCaixa
{
public:
    GravacaoCaixa(ContextoEstacao &contexto, TEstadoCaixa &estado);

    // Records a valid box in one statement on PostgreSQL (one after the other on SQLite, in
    // the caller's transaction): the box number and the lot entry and log row keys taken
    // inside it, the lot entry, the item's completion, the log row "Gerado Lote Entrada".
    // Returns the box number. Raises DbError.
    QString GravarCaixa();

    // The box number of the line of the box (vLinhaProducao): the company's picture (eight
    // digits when none) over the next box sequence value, then the factory code as "000"
    // when the company prints it. Empty on any failure.
    QString GerarNumeroCaixa();

    // Reads the box number's settings of the box's line once per start, before the box's
    // transaction. False when they cannot be read: the box then gets an empty number.
    bool PrepararNumeroCaixa();

    // Log rows; each returns its key.
    double GravarCaixaRecusada();
    double GravarFalhaCiclo(const QString &textoFalha);
    double GravarEtiquetaNaoImpressa();

    // The production label of the recorded box through the label generator; waits for its
    // end. False when it was not printed (the generator failed or reported no label).
    bool ImprimirEtiqueta(int quantidade, const QString &numeroCaixa);
    // The label request ImprimirEtiqueta sends.
    TEtiqueta MontarEtiqueta(int quantidade, const QString &numeroCaixa);
    // Label layout of the box: the order item's, else the product's; 0 when the product's is
    // inactive.
    double BuscarLayout();
    // The product's label layout (its own, else its material's); 0 when inactive or none.
    static double LayoutDoProduto(Database &db, const QString &codigoProduto);

    // Factory code of the box's line read by the last GerarNumeroCaixa.
    QString codigoFabrica() const { return m_codigoFabrica; }
    bool imprimeEmpresa() const { return m_imprimeEmpresa; }

    // Whole counts of an item apart (each station), and how close to the item's end (in
    // boxes of this one's size) it is counted whole before each box.
    static constexpr int kCaixasEntreContagensInteiras = 500;
    static constexpr int kCaixasMargemConclusao = 64;

private:
    QVariant valorProduto(const QString &coluna) const;
    QString expressaoNumeroCaixa(const QString &digitos);
    QString especieMovimento(const QVariant &producao);

    // The item's completion as part of the box's statement.
    struct Conclusao
    {
        qint64 item = 0; // 0: the box has no item
        bool unidades = true;
        bool inteira = true;
        double esta = 0;   // this box: 1, or its net weight
        double base = 0;   // counted before, up to desde
        qint64 desde = 0;
        int caixasAntes = 0;
        QString contar;    // what was recorded since desde (produzido, ate_lote_entrada)
        QString atualizar; // closes the item when this box completes it
    };
    Conclusao prepararConclusao(QVariantMap &valores);
    void registrarConclusao(const Conclusao &c, const TLinhaConsulta &gravado);

    ContextoEstacao &m_ctx;
    TEstadoCaixa &m_caixa;
    QString m_codigoFabrica;
    bool m_imprimeEmpresa = false;
    QString m_especieMovimento;
};
