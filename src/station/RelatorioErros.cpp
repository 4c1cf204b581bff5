/*
 * Shows the table of error codes as a printable report. The rows are constants in tabela();
 * sqlListError turns them into a SELECT that reads no stored table, so the report engine can
 * consume them like any other query. ppRListError runs that query and then has montar lay out the
 * bands and bind them to it, and Visualizar opens the result in the preview. The company logo is
 * fetched only when printing begins. Query, data adapter and report are members that point to one
 * another, so they have to live as long as the report is in use.
 */
#include "RelatorioErros.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/CompanyFunctions.h"
#include "framework/report/QueryReportData.h"
#include "framework/report/TF_Preview.h"

#include <QStringList>

namespace {

// Example readings shared by the rows from ERROR_0003 to ERROR_0010: the first names its parts,
// the second joins code and weight with a %. Editing one changes every row that uses it.
const char *const Leitura0003 = "CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 12345g";
const char *const Texto0003 = "CCCCCCCCCSSSSSSSSSSTPP%12345g";

// Leaves 195.9 mm of usable width. The code column runs from 0 to 38, the description from 40 to
// 112 and the examples from 114 to the right edge, with 2 mm between columns; moving one means
// adjusting its neighbours.
constexpr double Largura = 215.9 - 2 * 10; // Letter with 10 mm margins
constexpr double XCodigo = 0;
constexpr double WCodigo = 38;
constexpr double XDescricao = 40;
constexpr double WDescricao = 72;
constexpr double XExemplo = 114;

ReportItem texto(const QString &nome, const QString &conteudo, QRectF rect, double pontos,
                 bool negrito = false)
{
    ReportItem i;
    i.name = nome;
    i.text = conteudo;
    i.rect = rect;
    i.pointSize = pontos;
    i.bold = negrito;
    return i;
}

// The column is the zero-based position in the SELECT of sqlListError: 0 CODIGO, 1 DESCRICAO, 2
// LABEL1, 3 LABEL2. Reordering that list would put texts in the wrong place, whatever the item's
// name says.
ReportItem campo(const QString &nome, int coluna, QRectF rect, double pontos)
{
    ReportItem i;
    i.kind = ReportItem::Kind::DataText;
    i.name = nome;
    i.column = coluna;
    i.rect = rect;
    i.pointSize = pontos;
    return i;
}

// A rectangle of no height across the full width, drawn as a horizontal rule.
ReportItem linha(const QString &nome, double topo)
{
    ReportItem i;
    i.kind = ReportItem::Kind::Line;
    i.name = nome;
    i.rect = QRectF(0, topo, Largura, 0);
    return i;
}

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Each row is code, description and two example texts; empty examples print as blanks.
const QList<RelatorioErros::LinhaErro> &RelatorioErros::tabela()
{
    // C: product code digit, S: pre-label digit, T and P: mark and pieces of the reading.
    static const QList<LinhaErro> linhas = {
        {"ERROR_0001", "Não leitura de pré-etiqueta na balança",
         "CB1_Balanza = 0000000000000000000000 Peso = 12345g", "0000000000000000000000%12345g"},
        {"ERROR_0002", "Não leitura de peso na balança",
         "CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 00000g", "CCCCCCCCCSSSSSSSSSSTPP%00000g"},
        {"ERROR_0003", "Peso fora do range ou diferente com o primário", Leitura0003, Texto0003},
        {"ERROR_0004", "Código não gerado no encaixotamento (Caixa não existe)", Leitura0003,
         Texto0003},
        {"ERROR_0005", "Código com etiqueta de caixa gerada (Caixa já utilizada)", Leitura0003,
         Texto0003},
        {"ERROR_0006", "Código sem ordem de produção", Leitura0003, "CCCCCCCCCSSSSSSSSSSTPP"},
        {"ERROR_0007", "Peso médio não coincide com pesagem", Leitura0003, Texto0003},
        {"ERROR_0008", "Peso abaixo do permitido", Leitura0003, Texto0003},
        {"ERROR_0009", "Peso acima do permitido", Leitura0003, Texto0003},
        {"ERROR_0010", "ERROR_0010: Não leitura de quantidade de peças", Leitura0003,
         "CCCCCCCCCSSSSSSSSSST00%12345g"},
        {"ERROR_0011", "Quantidade de peças abaixo do permitido", "", ""},
        {"ERROR_0012", "Quantidade de peças acima do permitido", "", ""},
        {"ERROR_0013", "Quantidade de OP acima do permitido", "", ""},
        {"ERROR_0014", "Linha de produção não está ativa ou não pertence a linha automática", "",
         ""},
        {"ERROR_0015", "Utilização de peso padrão fora do limite mínimo e máximo permitidos", "",
         ""},
        {"ERROR_0016", "Item já concluído!", "", ""},
        {"ERROR_0017",
         "Quantidade de peça informada ultrapassou a quantidade restante possível em relação a "
         "matéria prima que entrou na produção!",
         "", ""},
        {"ERROR_0018", "Coleta de amostra não realizada!", "", ""},
        {"ERROR_0019", "Layout de etiqueta com diferença no tamanho de caracteres permitidos.", "",
         ""},
        {"ERROR_0020", "Caixa selecionada para Coleta de Amostra.", "", ""},
        {"ERROR_0021", "O.P já atingiu a quantidade de peso programada para este produto.", "",
         ""},
        {"ERROR_0022", "Falta pesar o restante da O.P", "", ""},
        {"ERROR_9992", "Erro na impressão da etiqueta testeira", "", ""},
        {"ERROR_9993", "Erro ao montar estrutura de leitura: Quantidade de tag's divergente", "",
         ""},
        {"ERROR_9994", "Erro ao buscar nomes da tag's na tabela de parâmetros", "", ""},
        {"ERROR_9995", "Tag referente ao servidor divergente ou não parametrizada", "", ""},
        {"ERROR_9996", "Tag referente ao identificador de leitura divergente ou não parametrizada",
         "", ""},
        {"ERROR_9997", "Tag referente aos dados da balança divergente ou não parametrizada", "",
         ""},
        {"ERROR_9998", "Tag referente a confirmação de leitura divergente ou não parametrizada",
         "", ""},
        {"ERROR_9999", "Erro geral", "", ""},
    };
    return linhas;
}

QString RelatorioErros::sqlListError(const Database &db)
{
    const Dialect &d = db.dialect();
    // Some backends need a FROM clause even for constants. The space is added only when the
    // dialect supplies one.
    const QString dual = d.fromDual().isEmpty() ? QString() : QLatin1Char(' ') + d.fromDual();
    QStringList selects;
    for (const LinhaErro &l : tabela()) {
        // All four texts go into a single arg call, which replaces the markers in one pass.
        // Chained calls would search the texts already inserted, and the "%12" in "%12345g" would
        // be taken for a marker.
        selects << QStringLiteral("SELECT %1 CODIGO, %2 DESCRICAO, %3 LABEL1, %4 LABEL2")
                           .arg(d.stringLiteral(QString::fromUtf8(l.codigo)),
                                d.stringLiteral(QString::fromUtf8(l.descricao)),
                                d.stringLiteral(QString::fromUtf8(l.label1)),
                                d.stringLiteral(QString::fromUtf8(l.label2)))
                       + dual;
    }
    // UNION ALL joins the rows without comparing them, and the first SELECT gives the result its
    // column names.
    return selects.join(QStringLiteral("\nUNION ALL\n"));
}

// Without a database from the caller, the one registered as "Data_Base" is used.
RelatorioErros::RelatorioErros(Database *db)
    : m_db(db ? db : Database::find(QStringLiteral("Data_Base")))
{
    // Must come before the query is created, as the query and sqlListError both need a database.
    if (!m_db)
        throw DbError(QStringLiteral("Banco de dados não encontrado."));
    Q_ListError = std::make_unique<Query>(m_db);
    Q_ListError->setObjectName(QStringLiteral("Q_ListError"));
}

RelatorioErros::~RelatorioErros() = default;

// Each call rebuilds statement, query and report. The returned reference is good only until the
// next call, because montar replaces the report it refers to.
BandReport &RelatorioErros::ppRListError()
{
    Q_ListError->close();
    Q_ListError->setSql(sqlListError(*m_db));
    Q_ListError->open();
    montar();
    return *m_report;
}

void RelatorioErros::montar()
{
    // The old report goes first and its data adapter further down, so no report is left pointing
    // to a deleted adapter.
    m_report = std::make_unique<BandReport>();
    BandReport &r = *m_report;
    r.pageSize = QPageSize(QPageSize::Letter);
    r.orientation = QPageLayout::Portrait;
    r.margin = 10;
    r.reportTitle = tr("Tabela de Erros do PLC / ERP");

    r.pageHeader.height = 30;
    ReportItem logo;
    logo.kind = ReportItem::Kind::Image;
    logo.name = QStringLiteral("ppImage1");
    // The item starts without a picture; ppRListErrorBeforePrint finds it by the name "ppImage1"
    // and fills it, so the two names must agree. The title starts at 44 to clear its 40 mm.
    logo.rect = QRectF(0, 1, 40, 18);
    r.pageHeader.items << logo;
    ReportItem titulo = texto(QStringLiteral("ppLabelTitulo"), tr("Tabela de Erros do PLC / ERP"),
                              QRectF(44, 3, Largura - 44, 14), 18, true);
    titulo.alignment = Qt::AlignCenter;
    r.pageHeader.items << titulo
                       << texto(QStringLiteral("ppLabelCodigo"), tr("Código DataMatrix"),
                                QRectF(XCodigo, 23, WCodigo, 6), 10, true)
                       << texto(QStringLiteral("ppLabelDescricao"), tr("Descrição do Erro"),
                                QRectF(XDescricao, 23, Largura - XDescricao, 6), 10, true)
                       << linha(QStringLiteral("ppLineCabecalho"), 29.5);

    // One table row per error: code, meaning, and the two examples one over the other.
    r.detail.height = 10;
    // Long descriptions wrap within the 72 mm column. The box ends at 9.2 mm (0.8 + 8.4), inside
    // the 10 mm row.
    ReportItem descricao = campo(QStringLiteral("DESCRICAO"), 1,
                                 QRectF(XDescricao, 0.8, WDescricao, 8.4), 9);
    descricao.wordWrap = true;
    descricao.alignment = Qt::AlignLeft | Qt::AlignTop;
    // The examples take 0.8 to 4.8 and 5 to 9 mm, so both fit the row without touching. The rule
    // at 0 separates each row from what stands above it.
    r.detail.items << campo(QStringLiteral("CODIGO"), 0, QRectF(XCodigo, 0.8, WCodigo, 8.4), 10)
                   << descricao
                   << campo(QStringLiteral("LABEL1"), 2,
                            QRectF(XExemplo, 0.8, Largura - XExemplo, 4), 7)
                   << campo(QStringLiteral("LABEL2"), 3,
                            QRectF(XExemplo, 5, Largura - XExemplo, 4), 7)
                   << linha(QStringLiteral("ppLineDetalhe"), 0);

    r.pageFooter.height = 8;
    ReportItem quando;
    quando.kind = ReportItem::Kind::PrintDateTime;
    quando.name = QStringLiteral("ppSystemVariableData");
    quando.rect = QRectF(100, 2, 40, 5);
    quando.pointSize = 7;
    ReportItem pagina;
    pagina.kind = ReportItem::Kind::PageNumber;
    pagina.name = QStringLiteral("ppSystemVariablePagina");
    // Ends flush with the right edge: the caption covers 165.9 to 183.9 mm and the number the last
    // 12.
    pagina.rect = QRectF(Largura - 12, 2, 12, 5);
    pagina.alignment = Qt::AlignRight | Qt::AlignVCenter;
    pagina.pointSize = 7;
    r.pageFooter.items << linha(QStringLiteral("ppLineRodape"), 1)
                       << texto(QStringLiteral("ppLabelSistema"),
                                QStringLiteral("Torva - Sistemas Corporativos - RB"),
                                QRectF(0, 2, 80, 5), 7)
                       << quando
                       << texto(QStringLiteral("ppLabelPagina"), tr("Página:"),
                                QRectF(Largura - 30, 2, 18, 5), 7)
                       << pagina;

    m_dados = std::make_unique<QueryReportData>(Q_ListError.get());
    // The report gets a bare pointer to the adapter, and the adapter one to the query; this object
    // owns all three.
    r.data = m_dados.get();
    // The new report has an empty logo item, so the picture has to be fetched again.
    m_logoCarregado = false;
    // The callback holds this object's pointer, so the report must not be printed after the object
    // is gone.
    r.beforePrint = [this] { ppRListErrorBeforePrint(); };
}

void RelatorioErros::ppRListErrorBeforePrint()
{
    if (!m_report)
        return;
    ReportItem *imagem = m_report->pageHeader.find(QStringLiteral("ppImage1"));
    if (!imagem || !imagem->enabled || m_logoCarregado)
        return;
    // Set before the attempt, so a logo that fails to load is not asked for again for this report.
    m_logoCarregado = true;
    try {
        imagem->image = LogotipoEmpresa();
    } catch (...) {
        imagem->image = QImage(); // no logo: an empty box
    }
}

// The preview only borrows the report, which stays with this object after the window closes.
void RelatorioErros::Visualizar(QWidget *parent)
{
    BandReport &relatorio = ppRListError();
    // Owned by the station's window while it runs, released right after.
    const std::unique_ptr<TF_Preview> preview = std::make_unique<TF_Preview>(parent);
    preview->Execute(&relatorio);
}
