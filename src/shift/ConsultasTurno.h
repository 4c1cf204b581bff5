#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

class Database;

// A line's shift: every box its stations handled on one calendar day, the day of the log
// rows (as the station's grid shows them). idLinha 0 stands for every line of the plant.
struct Turno
{
    qint64 idLinha = 0;
    QDate dia;
};

// Totals of the shift. Recorded boxes are the log rows "Gerado Lote Entrada" with their lot
// entry; refused are the rows with an error text (failures of the station included).
struct ResumoTurno
{
    int gravadas = 0;
    int recusadas = 0;
    int semEtiqueta = 0;        // recorded boxes whose label failed (ERROR_9992)
    double kgGravados = 0;      // net weight recorded (lot entry's peso)
    QDateTime primeira;         // first and last handled box (log row time); null if none
    QDateTime ultima;
};

// Boxes of one interval of the day, from inicio (inclusive) for the interval's length.
struct CaixasNoIntervalo
{
    QDateTime inicio;
    int gravadas = 0;
    int recusadas = 0;
    double kgGravados = 0;
};

// Refusals of one code ("ERROR_0008: ..." gives 8), largest first; texto is the code's text
// as the log row holds it.
struct RecusasDoCodigo
{
    int codigo = -1;
    QString texto;
    int quantidade = 0;
};

// The net weights recorded today for one order item, against the item's limits. For a
// standard-weight product the weights are the ones read (peso_padrao_real), the limits are
// the product's standard weight less and plus its variations and alvo is the standard weight;
// otherwise the item's minimum and maximum weight (or the product's defaults) and no alvo.
struct PesosDoItem
{
    qint64 idItem = 0;
    QString codigoProduto;
    QString descricao;
    bool pesoPadrao = false;
    double minimo = 0;
    double maximo = 0;
    QVariant alvo;               // null unless pesoPadrao
    QVector<double> pesos;       // one per recorded box, in recording order
    int abaixo = 0;              // boxes below minimo
    int acima = 0;               // boxes above maximo
};

// Histogram of PesosDoItem::pesos: faixas bins from inicio, each largura wide. The inner bins
// split [minimo, maximo] evenly (a weight on the maximum is inside, in the last inner bin);
// the first bin holds every weight below minimo and the last every weight above maximo.
struct HistogramaPesos
{
    double inicio = 0;
    double largura = 0;
    QVector<int> faixas;
};

// Weight given away on standard-weight boxes: read minus recorded.
struct Sobrepeso
{
    int caixas = 0;
    double kgLidos = 0;
    double kgGravados = 0;
    double kgDados() const { return kgLidos - kgGravados; }
    double porCaixa() const { return caixas > 0 ? kgDados() / caixas : 0; }
    // Percentage of the recorded weight; 0 with nothing recorded.
    double percentual() const { return kgGravados > 0 ? 100.0 * kgDados() / kgGravados : 0; }
};

// A separation lot the shift's boxes went into.
struct LoteDoTurno
{
    qint64 idLote = 0;
    int sequencia = 0;
    qint64 sequencialProduto = 0;
    QString codigoProduto;
    double pesoProduzido = 0;
    double pesoLimite = 0;
    int amostrasColetadas = 0;   // pre-labels of the lot marked as sample
    int amostrasDevidas = 0;     // the lot's total_amostras
    int caixas = 0;              // pre-labels of the lot
};

// One hour of the shift (0-23).
struct HoraDoTurno
{
    int hora = 0;
    int gravadas = 0;
    int recusadas = 0;
    double kgGravados = 0;
};

// One handled box, newest first, for lists of the last boxes.
struct CaixaDoTurno
{
    qint64 idProducaoAutomatica = 0;
    qint64 idLinha = 0;
    QDateTime momento;
    QVariant idPreEtiqueta;
    QString numeroCaixa;
    QString codigoProduto;
    QVariant pesoLiquido;
    QString mensagem;
    int codigoErro = -1;         // -1 for a recorded box
};

// Every total of a shift, read in one pass over its log rows: the panel, the report and the
// board each need several of them, and each pass joins every box of the day to its lot entry.
struct TotaisTurno
{
    ResumoTurno resumo;
    QVector<CaixasNoIntervalo> intervalos;   // every interval with a box, in time order
    QVector<RecusasDoCodigo> recusas;        // largest first
    Sobrepeso sobrepeso;
};

// The statements behind every view of a shift. Each reads the day's rows through the log's
// date index (a half-open range on the bare column) and aggregates on the server, so a plant
// with years of history pays for the day only. Every method throws DbError on failure.
class ConsultasTurno
{
public:
    explicit ConsultasTurno(Database &db) : m_db(db) {}

    // Intervals of minutos (10 by default) and every total, in one statement.
    TotaisTurno totais(const Turno &turno, int minutos = 10) const;
    // One figure of totais(), for a caller that needs no other.
    ResumoTurno resumo(const Turno &turno) const;
    // Every interval of the day with at least one box, in time order.
    QVector<CaixasNoIntervalo> caixasPorIntervalo(const Turno &turno, int minutos = 10) const;
    QVector<RecusasDoCodigo> recusasPorCodigo(const Turno &turno) const;
    // The order item of the line's newest recorded box of the day; idItem 0 when none.
    qint64 itemAtual(const Turno &turno) const;
    PesosDoItem pesosDoItem(const Turno &turno, qint64 idItem) const;
    static HistogramaPesos histograma(const PesosDoItem &pesos, int faixas = 20);
    Sobrepeso sobrepeso(const Turno &turno) const;
    QVector<LoteDoTurno> lotes(const Turno &turno) const;
    // The lot the line's newest recorded box went into; idLote 0 when none.
    LoteDoTurno loteAtual(const Turno &turno) const;
    QVector<HoraDoTurno> porHora(const Turno &turno) const;
    // Intervals of 60 minutes as hours of the day.
    static QVector<HoraDoTurno> horas(const QVector<CaixasNoIntervalo> &deUmaHora);
    QVector<CaixaDoTurno> ultimasCaixas(const Turno &turno, int quantas = 50) const;

private:
    Database &m_db;
};
