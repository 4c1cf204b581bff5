/*
 * Writes a fixed shift of boxes straight into the torva_pcp tables, so that tests can compare
 * report figures with known rows. The orders and their items go in first, then the separation
 * lots, then the boxes from a table in gravar, with a running key from which the ids of each box's
 * rows are derived. A box becomes a pre-label, a lot entry if it was recorded, and one or two log
 * rows; the inserts share one helper that binds parameters by name. The explicit transaction
 * covers the boxes only. The ids are fixed, so a second call on the same database writes the same
 * ids again.
 */
#include "TurnoDeTeste.h"

#include "db/Database.h"
#include "db/Query.h"
#include "station/ErrosEstacao.h"

#include <QVariantMap>

namespace TurnoDeTeste {

namespace {

constexpr qint64 Ordem = 99001;
constexpr qint64 OrdemOutraLinha = 99002;
constexpr qint64 Item78 = 990011;
constexpr qint64 Item56 = 990012;
constexpr qint64 Item78OutraLinha = 990021;
// These go into the sequencial_produto columns and are not the product codes: a box of 78 is
// stored under 4, while its scanned text in the log carries 78.
constexpr qint64 Sequencial56 = 3;
constexpr qint64 Sequencial78 = 4;

// The table in gravar fills this by position, so the field order matters there and a new field
// belongs at the end. Rows that stop early take the defaults of the remaining fields.
struct Caixa
{
    // Dates the log row and the lot entry; the pre-label is dated an hour earlier.
    QDateTime momento;
    qint64 linha = Linha;
    qint64 item = Item78;
    QString erro;            // empty: recorded
    double peso = 0;         // recorded weight
    double pesoLido = 0;     // standard weight: the weight read; 0 otherwise
    qint64 lote = 0;         // separation lot; 0 for none
    bool amostra = false;
    bool semEtiqueta = false; // recorded, and its label failed a few seconds later
};

// The product follows from the item, so a box cannot name one that disagrees with it. Whatever is
// not Item56 counts as 78, which covers the items of both lines.
qint64 produtoDe(const Caixa &c)
{
    return c.item == Item56 ? Sequencial56 : Sequencial78;
}

// Only the item is looked at, not linha: a box of OutraLinha has to name Item78OutraLinha as well,
// or it lands in the order of Linha.
qint64 ordemDe(const Caixa &c)
{
    return c.item == Item78OutraLinha ? OrdemOutraLinha : Ordem;
}

// Key 6, the box of 09:10, gives 99000006.
qint64 preEtiquetaDe(qint64 chave)
{
    return 99000000 + chave;
}

void executar(Database &db, const QString &sql, const QVariantMap &params)
{
    Query q(&db);
    q.setSql(sql);
    // The map runs in alphabetical order, not in the order written; that is harmless because
    // binding goes by name. A name used twice in the SQL, such as :momento, is given once.
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execSQL();
}

// Works in whole minutes, which is why the box at 23:59:59 is built by hand in gravar.
QDateTime as(int hora, int minuto, const QDate &dia = Dia)
{
    return QDateTime(dia, QTime(hora, minuto));
}

void ordens(Database &db)
{
    const QString ordem = QStringLiteral(
        "insert into torva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao,"
        " descricao, data_programacao, situacao) values (:id, 1, :linha, 'Turno de teste', :dia,"
        " 'A')");
    executar(db, ordem, {{"id", Ordem}, {"linha", Linha}, {"dia", as(0, 0)}});
    executar(db, ordem, {{"id", OrdemOutraLinha}, {"linha", OutraLinha}, {"dia", as(0, 0)}});
    // The limits are set per item, and the shift's boxes fit them: 78 weighs 11.5 to 13 kg within
    // 11 to 14, and 56 was read at 10.3 and 10.45 kg within 9.5 to 10.5.
    const QString item = QStringLiteral(
        "insert into torva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp,"
        " sequencial_produto, situacao, quantidade, tipo_unidade_medida, data_producao,"
        " limite_minimo_peso, limite_maximo_peso) values (:id, :ordem, :produto, 'A', 1000, 'U',"
        " :dia, :minimo, :maximo)");
    executar(db, item, {{"id", Item78}, {"ordem", Ordem}, {"produto", Sequencial78},
                        {"dia", as(0, 0)}, {"minimo", 11.0}, {"maximo", 14.0}});
    executar(db, item, {{"id", Item56}, {"ordem", Ordem}, {"produto", Sequencial56},
                        {"dia", as(0, 0)}, {"minimo", 9.5}, {"maximo", 10.5}});
    executar(db, item, {{"id", Item78OutraLinha}, {"ordem", OrdemOutraLinha},
                        {"produto", Sequencial78}, {"dia", as(0, 0)}, {"minimo", 11.0},
                        {"maximo", 14.0}});
}

// The produced weight is typed in, not summed: 36.5 is 12 + 11.5 + 13, the recorded boxes of lot
// A, and the sample adds nothing. A weight changed in gravar has to be changed here too.
void lotes(Database &db)
{
    const QString lote = QStringLiteral(
        "insert into torva_pcp.lote_separacao (id_lote_separacao, codigo_empresa, data_lote,"
        " sequencial_produto, sequencia_lote, peso_limite_lote, peso_produzido, total_amostras,"
        " situacao) values (:id, 1, :data, :produto, :sequencia, 100, :produzido, 3, :situacao)");
    executar(db, lote, {{"id", LoteA}, {"data", as(8, 5)}, {"produto", Sequencial78},
                        {"sequencia", 1}, {"produzido", 36.5}, {"situacao", "F"}});
    executar(db, lote, {{"id", LoteB}, {"data", as(9, 50)}, {"produto", Sequencial78},
                        {"sequencia", 2}, {"produzido", 12.0}, {"situacao", "A"}});
}

// The production day comes from the box and the creation time from momento, so a label failure
// logged later still belongs to the day of its box.
void gravarLog(Database &db, const Caixa &c, qint64 chave, const QDateTime &momento,
               const QVariant &loteEntrada, const QString &mensagem)
{
    const qint64 preEtiqueta = preEtiquetaDe(chave);
    const int produto = produtoDe(c) == Sequencial56 ? 56 : 78;
    // The id leaves room for two rows a box: key 6 gives 97000060 for the row at the box's own
    // time and 97000061 for any other time, so a third row would repeat an id. The reading is the
    // product code in nine digits followed by the pre-label in ten: 000000056 and 0099000006.
    executar(db,
             QStringLiteral(
                 "insert into torva_pcp.producao_automatica (id_producao_automatica,"
                 " id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_producao,"
                 " data_criacao, usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp,"
                 " origem_automatica) values (:id, :linha, :pre, :lote_entrada, :dia, :momento,"
                 " 'TORVA', :leitura, :mensagem, :ordem, 1)"),
             {{"id", 97000000 + chave * 10 + (momento == c.momento ? 0 : 1)}, {"linha", c.linha},
              {"pre", preEtiqueta}, {"lote_entrada", loteEntrada},
              {"dia", QDateTime(c.momento.date(), QTime())}, {"momento", momento},
              {"leitura", QStringLiteral("%1%2R1001%")
                              .arg(produto, 9, 10, QLatin1Char('0'))
                              .arg(preEtiqueta, 10, 10, QLatin1Char('0'))},
              {"mensagem", mensagem},
              {"ordem", ordemDe(c)}});
}

// The key must differ for each box, since the ids of the pre-label, the lot entry and the log rows
// all come from it.
void gravarCaixa(Database &db, const Caixa &c, qint64 chave)
{
    const qint64 preEtiqueta = preEtiquetaDe(chave);
    const qint64 produto = produtoDe(c);
    const qint64 ordem = ordemDe(c);
    // A refused box has no weight, so NULL is stored rather than 0. The label sequence is the key
    // itself and does not restart per lot: lot A holds 1, 2, 4 and 5, lot B holds 10.
    executar(db,
             QStringLiteral(
                 "insert into torva_pcp.pre_etiqueta (id_pre_etiqueta, sequencial_produto,"
                 " id_tabela_pcp, id_item_tabela_pcp, id_linha_producao, peso_liquido,"
                 " id_lote_separacao, data_criacao, sequencia_etiqueta, amostra,"
                 " data_separacao_amostra) values (:id, :produto, :ordem, :item, :linha, :peso,"
                 " :lote, :criada, :sequencia, :amostra, :separada)"),
             {{"id", preEtiqueta}, {"produto", produto}, {"ordem", ordem}, {"item", c.item},
              {"linha", c.linha}, {"peso", c.peso > 0 ? QVariant(c.peso) : QVariant()},
              {"lote", c.lote ? QVariant(c.lote) : QVariant()},
              {"criada", c.momento.addSecs(-3600)},
              {"sequencia", c.lote ? QVariant(chave) : QVariant()},
              {"amostra", c.amostra ? "S" : "N"},
              {"separada", c.amostra ? QVariant(c.momento) : QVariant()}});
    // Stays null for a refused box, and the log row then stores NULL as its lot entry.
    QVariant loteEntrada;
    if (c.erro.isEmpty()) {
        loteEntrada = 98000000 + chave;
        executar(db,
                 QStringLiteral(
                     "insert into torva_pcp.lote_entrada (id_lote_entrada, numero_caixa,"
                     " data_producao, sequencial_produto, peso, quantidade, tipo_embalagem,"
                     " estorno, segunda_via, reprocessamento, reimpressao, producao, liberado,"
                     " data_etiqueta, usuario_criacao, data_criacao, nome_terminal,"
                     " id_tabela_pcp, id_item_tabela_pcp, id_linha_producao, peso_padrao_real)"
                     " values (:id, :numero, :dia, :produto, :peso, 1, '1', 0, 0, 0, 0, 1, 0,"
                     " :momento, 'TORVA', :momento, 'DEMO', :ordem, :item, :linha, :lido)"),
                 {{"id", loteEntrada}, {"numero", QStringLiteral("7%1").arg(chave, 8, 10,
                                                                           QLatin1Char('0'))},
                  {"dia", QDateTime(c.momento.date(), QTime())}, {"produto", produto},
                  {"peso", c.peso}, {"momento", c.momento}, {"ordem", ordem}, {"item", c.item},
                  {"linha", c.linha},
                  {"lido", c.pesoLido > 0 ? QVariant(c.pesoLido) : QVariant()}});
    }
    gravarLog(db, c, chave, c.momento, loteEntrada,
              c.erro.isEmpty() ? QStringLiteral("Gerado Lote Entrada") : c.erro);
    // This row keeps the lot entry, which is what tells a failed label from a refusal although
    // both carry an error text.
    if (c.semEtiqueta)
        gravarLog(db, c, chave, c.momento.addSecs(5), loteEntrada, ErroEstacao::ERROR_9992);
}

} // namespace

// The totals in lotes and the figures expected by tst_relatorio_turno are worked out by hand from
// the table below, so a changed row has to be carried over to both.
void gravar(Database &db)
{
    ordens(db);
    lotes(db);
    const QDate ontem = Dia.addDays(-1);
    const QVector<Caixa> caixas = {
        {as(8, 5), Linha, Item78, {}, 12.0, 0, LoteA, false},
        {as(8, 15), Linha, Item78, {}, 11.5, 0, LoteA, false},
        {as(8, 20), Linha, Item78, ErroEstacao::ERROR_0008, 0, 0, 0, false},
        {as(8, 40), Linha, Item78, ErroEstacao::ERROR_0020, 0, 0, LoteA, true},
        {as(9, 2), Linha, Item78, {}, 13.0, 0, LoteA, false},
        {as(9, 10), Linha, Item56, {}, 10.0, 10.3, 0, false, true},
        {as(9, 20), Linha, Item56, {}, 10.0, 10.45, 0, false},
        {as(9, 30), Linha, Item78, ErroEstacao::ERROR_0008, 0, 0, 0, false},
        {as(9, 45), Linha, Item78, ErroEstacao::ERROR_0009, 0, 0, 0, false},
        {as(9, 50), Linha, Item78, {}, 12.0, 0, LoteB, false},
        // Not of the shift: another line, the day before.
        {as(9, 0), OutraLinha, Item78OutraLinha, {}, 15.0, 0, 0, false},
        {as(22, 10, ontem), Linha, Item56, {}, 10.0, 10.4, 0, false},
        {QDateTime(ontem, QTime(23, 59, 59)), Linha, Item78, ErroEstacao::ERROR_0009, 0, 0, 0,
         false},
    };
    db.startTransaction();
    // The first box gets key 1. A row put in the middle of the table shifts the keys, and so the
    // ids, of the rows after it.
    qint64 chave = 0;
    for (const Caixa &c : caixas)
        gravarCaixa(db, c, ++chave);
    db.commit();
}

} // namespace TurnoDeTeste
