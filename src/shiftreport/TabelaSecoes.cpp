/*
 * Keeps a sectioned report as a list of typed rows and serves them to the band report through a
 * wider set of virtual columns. Cells use columns 0 to 5, captions 6 to 11, the title 12 and the
 * long text 13. Rows print in the order they were appended. text() and detalhe() share this
 * numbering without passing it to each other, so a change to one needs the same change in the
 * other.
 */
#include "TabelaSecoes.h"

namespace {

constexpr int ColunaTitulo = 2 * TabelaSecoes::Colunas;
constexpr int ColunaTextoLongo = ColunaTitulo + 1;
// 75 + 4 * 23 = 167 mm, which is exactly where the last column of figures starts, so a long text
// cannot run under its figure.
constexpr double LarguraTextoLongo =
    TabelaSecoes::LarguraPrimeira + (TabelaSecoes::Colunas - 2) * TabelaSecoes::LarguraNumero;

ReportItem celula(int coluna, int dado, bool negrito)
{
    ReportItem i;
    i.kind = ReportItem::Kind::DataText;
    i.name = (negrito ? QStringLiteral("Legenda") : QStringLiteral("Celula"))
             + QString::number(coluna);
    i.column = dado;
    i.bold = negrito;
    i.pointSize = negrito ? 8 : 9; // captions in bold take more room than the figures
    if (coluna == 0) {
        i.rect = QRectF(0, 0.5, TabelaSecoes::LarguraPrimeira, 4.5);
        i.alignment = Qt::AlignLeft | Qt::AlignTop;
        i.wordWrap = true; // a long name grows its row instead of being cut
    } else {
        const double x =
            TabelaSecoes::LarguraPrimeira + (coluna - 1) * TabelaSecoes::LarguraNumero;
        i.rect = QRectF(x, 0.5, TabelaSecoes::LarguraNumero, 4.5);
        i.alignment = Qt::AlignRight | Qt::AlignTop;
    }
    return i;
}

} // namespace

void TabelaSecoes::titulo(const QString &texto)
{
    m_linhas.append({Tipo::Titulo, {texto}});
}

void TabelaSecoes::legendas(const QStringList &textos)
{
    m_linhas.append({Tipo::Legendas, textos});
}

void TabelaSecoes::celulas(const QStringList &textos)
{
    m_linhas.append({Tipo::Celulas, textos});
}

void TabelaSecoes::textoLongo(const QString &texto, const QString &valor)
{
    m_linhas.append({Tipo::TextoLongo, {texto, valor}});
}

void TabelaSecoes::espaco()
{
    m_linhas.append({Tipo::Espaco, {}});
}

QString TabelaSecoes::text(int row, int column) const
{
    // A row outside the list gives an empty text, not an error.
    if (row < 0 || row >= m_linhas.size())
        return {};
    const Linha &l = m_linhas[row];
    int indice = -1;
    switch (l.tipo) {
    case Tipo::Titulo: indice = column == ColunaTitulo ? 0 : -1; break;
    case Tipo::Legendas:
        indice = column >= Colunas && column < ColunaTitulo ? column - Colunas : -1;
        break;
    case Tipo::Celulas: indice = column < Colunas ? column : -1; break;
    case Tipo::TextoLongo:
        // The figure goes out through column 5, the ordinary last cell, so it lines up with the
        // figures of the cell rows.
        indice = column == ColunaTextoLongo ? 0 : column == Colunas - 1 ? 1 : -1;
        break;
    case Tipo::Espaco: break;
    }
    // A row appended with fewer texts than columns prints blanks in the rest.
    return indice >= 0 && indice < l.textos.size() ? l.textos[indice] : QString();
}

ReportBand TabelaSecoes::detalhe()
{
    ReportBand band;
    band.height = 5.5;
    for (int c = 0; c < Colunas; ++c)
        band.items << celula(c, c, false) << celula(c, Colunas + c, true);
    ReportItem titulo;
    titulo.kind = ReportItem::Kind::DataText;
    titulo.name = QStringLiteral("Titulo");
    titulo.column = ColunaTitulo;
    titulo.rect = QRectF(0, 0.5, LarguraPrimeira + (Colunas - 1) * LarguraNumero, 5);
    titulo.bold = true;
    titulo.pointSize = 11;
    // Built from the first cell to inherit its left alignment and word wrap; the name and width
    // are then replaced, since they would otherwise be those of column 0.
    ReportItem longo = celula(0, ColunaTextoLongo, false);
    longo.name = QStringLiteral("TextoLongo");
    longo.rect.setWidth(LarguraTextoLongo);
    band.items << titulo << longo;
    return band;
}
