/*
 * Shows the rows of a query as a read-only table of eleven columns. data and headerData turn a
 * column number into a field or a caption, and valor finds the cell by field name in the query.
 * The model keeps no rows of its own: a reset of the query becomes a reset of the model, and the
 * view reads everything again. The list in campos(), the captions and the range of right-aligned
 * columns depend on the same column order and have to change together.
 */
#include "ModeloGradeProducao.h"

#include "ErrosEstacao.h"

#include "db/Query.h"

#include <QDateTime>
#include <QLocale>

const QColor ModeloGradeProducao::CorErrosGerais(255, 117, 117);
const QColor ModeloGradeProducao::CorCaixaUtilizada(255, 255, 128);
const QColor ModeloGradeProducao::CorEtiquetaNaoImpressa(255, 170, 60);

ModeloGradeProducao::ModeloGradeProducao(Query *mainTable, QObject *parent)
    : QAbstractTableModel(parent), m_query(mainTable)
{
    // There is nothing to copy between the two halves; the pair makes the attached views drop
    // their indexes and ask for the counts again.
    connect(mainTable, &Query::reset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

const QStringList &ModeloGradeProducao::campos()
{
    static const QStringList c{
        QStringLiteral("data_criacao"), QStringLiteral("id_pre_etiqueta"),
        QStringLiteral("codigo_produto"), QStringLiteral("descproduto"), QStringLiteral("peso"),
        QStringLiteral("tara"), QStringLiteral("peso_liquido"), QStringLiteral("qtd_pecas"),
        QStringLiteral("op"), QStringLiteral("numero_caixa"), QStringLiteral("mensagem")};
    return c;
}

QColor ModeloGradeProducao::corDaMensagem(const QString &mensagem)
{
    // Code 5 has its own colour. Code 17, for instance, gives CorErrosGerais, while 0 or 10000
    // falls through to an invalid colour.
    const int codigo = ErroEstacao::codigoErro(mensagem);
    if (codigo == 5)
        return CorCaixaUtilizada;
    if ((codigo >= 1 && codigo <= 4) || (codigo >= 6 && codigo <= 9999))
        return CorErrosGerais;
    return {};
}

QColor ModeloGradeProducao::corDaLinha(const QString &mensagem, bool etiquetaPendente)
{
    return etiquetaPendente ? CorEtiquetaNaoImpressa : corDaMensagem(mensagem);
}

QString ModeloGradeProducao::formatarPeso(const QVariant &peso)
{
    // A missing weight stays blank and is not shown as 0,000.
    if (!peso.isValid() || peso.isNull())
        return {};
    QLocale local;
    // The default options group the thousands even if the default locale was set to omit the
    // separator: 1234.5 becomes 1.234,500 in a Brazilian locale.
    local.setNumberOptions(QLocale::DefaultNumberOptions);
    return local.toString(peso.toDouble(), 'f', 3);
}

int ModeloGradeProducao::rowCount(const QModelIndex &parent) const
{
    // A table cell has no children, hence 0 for a valid parent. m_query is a QPointer and turns
    // null when the query is destroyed, which leaves an empty grid.
    return parent.isValid() || !m_query || !m_query->isActive() ? 0 : m_query->recordCount();
}

int ModeloGradeProducao::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(campos().size());
}

QVariant ModeloGradeProducao::valor(int linha, const QString &campo) const
{
    if (!m_query || linha < 0 || linha >= rowCount())
        return {};
    // The match ignores case and does not depend on the position in the query. An unknown field
    // gives an invalid value, just like a row out of range.
    const QStringList nomes = m_query->fieldNames();
    for (int i = 0; i < nomes.size(); ++i)
        if (nomes.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return m_query->cell(linha, i);
    return {};
}

QVariant ModeloGradeProducao::data(const QModelIndex &index, int role) const
{
    if (!m_query || !index.isValid())
        return {};
    auto celula = [&](const QString &campo) { return valor(index.row(), campo); };
    const QString campo = campos().at(index.column());
    // The colour depends on the row's message and flag, not on the cell, so the whole row is
    // painted alike. etiqueta_pendente is read from the query although no column shows it.
    if (role == Qt::BackgroundRole) {
        const QColor cor = corDaLinha(celula(QStringLiteral("mensagem")).toString(),
                                      celula(QStringLiteral("etiqueta_pendente")).toInt() == 1);
        // An invalid colour must become an empty QVariant, so that the view keeps the style's own
        // background.
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    if (role == Qt::DisplayRole) {
        const QVariant v = celula(campo);
        if (campo == QLatin1String("peso") || campo == QLatin1String("tara")
            || campo == QLatin1String("peso_liquido"))
            return formatarPeso(v);
        if (campo == QLatin1String("data_criacao") && !v.isNull())
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        return v.isNull() ? QVariant() : QVariant(v.toString());
    }
    // Columns 4 to 7 are peso, tara, peso_liquido and qtd_pecas.
    if (role == Qt::TextAlignmentRole && index.column() >= 4 && index.column() <= 7)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloGradeProducao::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    // The captions are only marked for translation here and are translated at each call, so they
    // follow a change of language. They must stay in the order of campos(), and the 11 below is
    // their number.
    static const char *const titulos[] = {
        QT_TR_NOOP("Registro"),   QT_TR_NOOP("Serial"), QT_TR_NOOP("Produto"),
        QT_TR_NOOP("Descrição"),  QT_TR_NOOP("Peso Bruto"), QT_TR_NOOP("Tara"),
        QT_TR_NOOP("Peso Liquido"), QT_TR_NOOP("Qtd"), QT_TR_NOOP("OP"),
        QT_TR_NOOP("Número"),     QT_TR_NOOP("Mensagem")};
    return section >= 0 && section < 11 ? tr(titulos[section]) : QVariant();
}
