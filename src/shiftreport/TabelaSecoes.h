#pragma once

#include "framework/report/BandReport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// The rows of a report made of sections, each a title, a row of column captions and rows of
// cells. The band report has one detail band: each kind of row has its own items in it, bound
// to columns of their own, so a row fills only the columns of its kind and the others print
// nothing.
class TabelaSecoes : public ReportData
{
public:
    static constexpr int Colunas = 6;
    static constexpr double LarguraPrimeira = 75; // mm, the column of names and texts
    static constexpr double LarguraNumero = 23;   // mm, each column of figures

    void titulo(const QString &texto);
    void legendas(const QStringList &textos);
    void celulas(const QStringList &textos);
    // A long text over every column but the last, and one figure in the last.
    void textoLongo(const QString &texto, const QString &valor);
    void espaco();

    int rowCount() const override { return int(m_linhas.size()); }
    QString text(int row, int column) const override;

    // The detail band that prints these rows: cells in the first Colunas columns of the data,
    // captions (bold) in the next Colunas, then the title and the long text.
    static ReportBand detalhe();

private:
    enum class Tipo { Titulo, Legendas, Celulas, TextoLongo, Espaco };
    struct Linha
    {
        Tipo tipo = Tipo::Espaco;
        QStringList textos;
    };
    QVector<Linha> m_linhas;
};
