/*
 * Decides for one weighed box whether it joins the product's newest lot of the production date or
 * opens a new one, then stores its lot, position and sample marks on its pre-label. SepararLote
 * builds a Separacao for the box, whose executar reads the destination, takes the lock, checks the
 * order where the destination asks for it, writes the lot and last the label. Weights and averages
 * are read from the database on each call, while TEstadoLote carries the random sample positions
 * and the last-box mark between boxes. The locks end with the transaction, so the whole call has
 * to run inside one.
 */
#include "SeparacaoLote.h"

#include "ContextoEstacao.h"
#include "ErrosEstacao.h"
#include "EstadoCaixa.h"
#include "SeparacaoLoteSql.h"

#include "db/Database.h"
#include "db/Query.h"
#include "framework/ServerFunctions.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace {

// First keys of the advisory lock pairs: lot numbers of a date ("LS") and the lots of one
// product on a date ("LP").
const int kClasseTravaLote = 0x4C53;
const int kClasseTravaLoteProduto = 0x4C50;

// Missing, null and unreadable input give 0, which a caller cannot tell from a real 0. QVariant
// reads text in the C locale, so "12.5" gives 12.5 but "12,5" gives 0.
double numero(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

// Copies the first row out by column name, so the result can outlive the query, which is a local
// of the caller. Without rows the line comes back empty; later rows are ignored, so the
// statement's ORDER BY decides which one counts.
TLinhaConsulta primeiraLinha(Query &q)
{
    TLinhaConsulta linha;
    if (q.isEmpty())
        return linha;
    q.first();
    for (int i = 0; i < q.fieldCount(); ++i)
        linha.definir(q.field(i).name(), q.field(i).value());
    return linha;
}

struct Destino
{
    TLinhaConsulta linha;
    double n(const char *coluna) const { return linha.numero(QString::fromLatin1(coluna)); }
};

// Works on a single box. The order, product, weight and date members are filled at the top of
// executar and read by the other methods, so none of those may run earlier. The context, box and
// lot state are held by reference and must outlive the object.
class Separacao
{
public:
    Separacao(ContextoEstacao &ctx, TEstadoCaixa &caixa, TEstadoLote &lote)
        : m_ctx(ctx), m_caixa(caixa), m_lote(lote), m_db(*ctx.db)
    {
    }

    void executar();

private:
    TLinhaConsulta abrirLote(double idLote);
    TLinhaConsulta abrirPreEtiqueta(double sequencialProduto, double idPreEtiqueta,
                                    double idTabelaPcp);
    // The lots of this product and date are decided by one station at a time; a new lot's
    // number also takes the date's turn (always after the product's, so no two stations
    // wait on each other). SQLite writes one at a time anyway.
    enum class Trava { Produto, Data };
    void travarDecisao(Trava trava);
    QString verificarOrdem(const TLinhaConsulta &loteAtual, double totalLote, double media);

    ContextoEstacao &m_ctx;
    TEstadoCaixa &m_caixa;
    TEstadoLote &m_lote;
    Database &m_db;
    Destino m_destino;
    QDate m_data;
    // Ids are held as doubles, exact for whole numbers up to 2^53, so comparing them with == holds
    // in that range.
    double m_ordem = 0;
    double m_produto = 0;
    double m_peso = 0;
};

// With idLote 0 the statement gives the product's newest lot of the date, otherwise the lot with
// that id. executar uses both: 0 to find the current lot, then the new id to read back the row it
// has just inserted.
TLinhaConsulta Separacao::abrirLote(double idLote)
{
    Query q(&m_db);
    q.setSql(SeparacaoLoteSql::loteSeparacao(m_db.dialect()));
    q.setParam(QStringLiteral("data_producao"), QDateTime(m_data, QTime(0, 0)));
    q.setParam(QStringLiteral("sequencial_produto"), m_produto);
    q.setParam(QStringLiteral("id_lote_separacao"), idLote);
    q.open();
    return primeiraLinha(q);
}

// A non-zero idPreEtiqueta looks up that one label; 0 looks for the newest label of the product,
// narrowed to one order when idTabelaPcp is not 0. The product is an argument instead of m_produto
// because the lookup by label passes 0 for "any product".
TLinhaConsulta Separacao::abrirPreEtiqueta(double sequencialProduto, double idPreEtiqueta,
                                           double idTabelaPcp)
{
    Query q(&m_db);
    q.setSql(SeparacaoLoteSql::preEtiqueta(m_db.dialect(), idPreEtiqueta != 0));
    q.setParam(QStringLiteral("SEQUENCIAL_PRODUTO"), sequencialProduto);
    // The other form of the statement has no such placeholder, so the value is bound only when the
    // text contains it.
    if (idPreEtiqueta != 0)
        q.setParam(QStringLiteral("ID_PRE_ETIQUETA"), idPreEtiqueta);
    q.setParam(QStringLiteral("ID_TABELA_PCP"), idTabelaPcp);
    q.setParam(QStringLiteral("DATA_PRODUCAO"), QDateTime(m_data, QTime(0, 0)));
    q.open();
    return primeiraLinha(q);
}

void Separacao::travarDecisao(Trava trava)
{
    Query q(&m_db);
    q.setSql(SeparacaoLoteSql::travaDecisao(m_db.dialect()));
    if (m_db.dialect().isPostgreSQL()) {
        // Packs the date into one int: 15 March 2024 gives 2024 * 10000 + 3 * 100 + 15 = 20240315,
        // which fits a 32-bit lock key.
        const int dia = m_data.year() * 10000 + m_data.month() * 100 + m_data.day();
        if (trava == Trava::Produto) {
            // Stations on other products go on meanwhile; two products sharing a key only
            // take turns.
            q.setParam(QStringLiteral("classe"), kClasseTravaLoteProduto);
            // The seed is fixed at 0 so the key does not vary with a per-process seed, and the
            // mask clears the sign bit so the value fits a non-negative int.
            q.setParam(QStringLiteral("chave"),
                       int(qHashMulti(0, dia, qint64(m_produto)) & 0x7fffffff));
        } else {
            // A new lot's number is counted over every product of the date.
            q.setParam(QStringLiteral("classe"), kClasseTravaLote);
            q.setParam(QStringLiteral("chave"), dia);
        }
        // The PostgreSQL lock is a SELECT and has to be opened to run; the other statement is an
        // UPDATE without a result.
        q.open();
    } else {
        q.execSQL();
    }
}

// Returns the refusal text, or an empty string when the box may go on. It runs before any lot or
// label is written, so a refusal leaves both as they were.
QString Separacao::verificarOrdem(const TLinhaConsulta &loteAtual, double totalLote,
                                  double media)
{
    // Only an existing lot is tested. With 1000 to produce and 980 in the lot, a box of 25 makes
    // 1005 and gives ERROR_0021, while a box of 20 just fits.
    const double quantidadeProduzir = m_destino.n("quantidade_produzir");
    if (loteAtual.numero(QStringLiteral("id_lote_separacao")) != 0
        && quantidadeProduzir < totalLote + m_peso)
        return ErroEstacao::ERROR_0021;

    Query q(&m_db);
    q.setSql(SeparacaoLoteSql::buscaOpAtiva(m_db.dialect()));
    q.setParam(QStringLiteral("sequencial_produto"), m_produto);
    q.setParam(QStringLiteral("id_linha_producao"), m_caixa.vLinhaProducao);
    q.setParam(QStringLiteral("id_destino_abate"), m_destino.n("id_destino_abate"));
    q.setParam(QStringLiteral("data_producao"), QDateTime(m_data, QTime(0, 0)));
    q.open();
    // The box's own order is looked for through the whole list first, so ERROR_0021 wins over
    // ERROR_0022 even when another order has a better priority. A remainder equal to the box's
    // weight passes.
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName(QStringLiteral("id_tabela_pcp")).asFloat() == m_ordem
            && q.fieldByName(QStringLiteral("restante")).asFloat() - m_peso < 0)
            return ErroEstacao::ERROR_0021;
    }
    // Another order blocks this one only when it has weight already and still lacks more than an
    // average box: with media 20, a remainder of 30 refuses and one of 15 passes. The first hit in
    // priority order is the one named.
    for (q.first(); !q.eof(); q.next()) {
        const double op = q.fieldByName(QStringLiteral("id_tabela_pcp")).asFloat();
        const double restante = q.fieldByName(QStringLiteral("restante")).asFloat();
        if (op != m_ordem && restante - media > 0
            && q.fieldByName(QStringLiteral("peso_liquido")).asFloat() > 0)
            return MensagemErroOpIncompleta(QString::number(static_cast<qlonglong>(op)),
                                            restante);
    }
    return QString();
}

void Separacao::executar()
{
    m_ordem = numero(m_caixa.numero_op.trimmed());
    m_produto = numero(m_caixa.FSequencialProduto.trimmed());
    m_peso = m_caixa.Peso_Gravar;
    m_data = m_caixa.data_producao.toDateTime().date();

    // SQLite takes its write lock before the first read: a read lock cannot wait its turn
    // for the write lock without risking a deadlock between stations.
    const bool travaAntes = m_db.dialect().isSQLite();
    if (travaAntes)
        travarDecisao(Trava::Data);
    {
        Query q(&m_db);
        q.setSql(SeparacaoLoteSql::destinoOp());
        q.setParam(QStringLiteral("id_tabela_pcp"), m_ordem);
        q.setParam(QStringLiteral("sequencial_produto"), m_produto);
        q.open();
        m_destino.linha = primeiraLinha(q);
    }
    // On PostgreSQL this test comes before the lock, so boxes of destinations that do not separate
    // lots never wait for a turn.
    if (m_destino.linha.vazia() || m_destino.n("utiliza_separacao_lote") != 1)
        return;

    // Everything from here reads what another station may be writing for the same date.
    if (!travaAntes)
        travarDecisao(Trava::Produto);

    // From here on an id of 0 stands for "no lot yet".
    const TLinhaConsulta loteAtual = abrirLote(0);
    const double idLoteAtual = loteAtual.numero(QStringLiteral("id_lote_separacao"));
    double amostrasLoteAtual = 0;
    {
        // Counted before this box's label is updated, so the mark chosen further down is not in
        // the number.
        Query q(&m_db);
        q.setSql(SeparacaoLoteSql::preEtiquetaQtdAmostra());
        q.setParam(QStringLiteral("id_lote_separacao"), idLoteAtual);
        q.open();
        amostrasLoteAtual = q.isEmpty() ? 0 : q.field(0).asFloat();
    }
    // The order only narrows which label is picked; total, average and last sequence are those of
    // that label's whole lot, boxes of other orders included.
    const TLinhaConsulta ultima = abrirPreEtiqueta(m_produto, 0, m_ordem);
    const double media = ultima.numero(QStringLiteral("media_peso_liquido"));
    const double totalLote = ultima.numero(QStringLiteral("total_peso_liquido"));
    const int ultimaSequencia =
        static_cast<int>(ultima.numero(QStringLiteral("ultima_sequencia")));
    const QVariant criacaoUltima = ultima.valor(QStringLiteral("data_criacao"));

    if (m_destino.n("controle_lote_por_op") == 1) {
        const QString erro = verificarOrdem(loteAtual, totalLote, media);
        if (!erro.isEmpty()) {
            m_caixa.vERRO = erro;
            return;
        }
    }

    const QDateTime agora = m_ctx.DataHoraServidor();
    const double limiteAtual = loteAtual.numero(QStringLiteral("peso_limite_lote"));
    // Time since the last box, in the unit of DiasDeData, which tempo_parada_lote has to share.
    // Without an earlier box the full value of agora remains, not a gap of 0.
    const double pausa = DiasDeData(agora)
                         - (criacaoUltima.isNull() ? 0 : DiasDeData(criacaoUltima.toDateTime()));
    // The figures of the last box are those of the order's newest lot; when another order's
    // box opened the current lot since, they say nothing about it, and continuing would number
    // and fill that lot blindly.
    const bool mesmoLote =
        ultima.numero(QStringLiteral("id_lote_separacao")) == idLoteAtual;
    // The weight test is strict: with a limit of 1000 and 980 in the lot, a box of 20 opens a new
    // lot and one of 19 joins. Without any lot both ids are 0 and mesmoLote holds, but the limit
    // of 0 then leads to a new lot.
    const bool continuar = mesmoLote && totalLote + m_peso < limiteAtual
                           && pausa <= m_destino.n("tempo_parada_lote");

    const double quantidadeProduzir = m_destino.n("quantidade_produzir");
    double idLote = 0;
    int sequencia = 0;
    double pesoProduzidoLido = 0;  // the lot's produced weight as last read
    double totalAntes = 0;         // weight of the box's lot before this box
    double limite = 0;
    double totalAmostras = 0;
    double amostrasLote = 0;

    if (continuar) {
        idLote = idLoteAtual;
        sequencia = ultimaSequencia + 1;
        limite = limiteAtual;
        totalAntes = totalLote;
        // The box is the last when one more of average weight would pass the limit. With limit
        // 1000, box 20 and media 20, a lot at 965 gives 1005 and closes; at 960 it gives 1000 and
        // stays open.
        m_lote.ultimaCaixaLote = limite < totalLote + m_peso + media;
        pesoProduzidoLido = loteAtual.numero(QStringLiteral("peso_produzido"));
        totalAmostras = loteAtual.numero(QStringLiteral("total_amostras"));
        amostrasLote = amostrasLoteAtual;
        Query q(&m_db);
        q.setSql(SeparacaoLoteSql::alteraLoteSeparacao());
        // An absolute value built on the earlier read, not an increment in SQL, so it is right
        // only while the lock taken before that read is held.
        q.setParam(QStringLiteral("PESO_PRODUZIDO"), pesoProduzidoLido + m_peso);
        q.setParam(QStringLiteral("SITUACAO"),
                   m_lote.ultimaCaixaLote ? QStringLiteral("F") : QStringLiteral("A"));
        q.setParam(QStringLiteral("ID_LOTE_SEPARACAO"), idLote);
        q.execSQL();
    } else {
        {
            Query q(&m_db);
            q.setSql(SeparacaoLoteSql::fechaLote());
            q.setParam(QStringLiteral("ID_LOTE_SEPARACAO"), idLoteAtual);
            q.execSQL();
        }
        int sequenciaLote = 1;
        if (!travaAntes)
            travarDecisao(Trava::Data);
        {
            Query q(&m_db);
            q.setSql(SeparacaoLoteSql::maiorSequenciaLote(m_db.dialect()));
            q.setParam(QStringLiteral("data_lote"), QDateTime(m_data, QTime(0, 0)));
            q.open();
            // MAX over no lots gives one row holding NULL, so starting a date at number 1 relies
            // on asInteger reading NULL as 0.
            sequenciaLote = (q.isEmpty() ? 0 : q.field(0).asInteger()) + 1;
        }
        idLote = ProximoSequencial(QStringLiteral("TORVA_PCP.SQ_LOTE_SEPARACAO"));
        // Under control by order the lot may grow to the order's whole quantity; otherwise the
        // destination's own maximum applies.
        limite = m_destino.n("controle_lote_por_op") == 1 ? quantidadeProduzir
                                                          : m_destino.n("qtde_maxima_kg_lote");
        // The first-box and last-box flags add one sample each when set to 1: both set and 3
        // further boxes give 5.
        totalAmostras = m_destino.n("coleta_primeira_caixa_lote")
                        + m_destino.n("coleta_ultima_caixa_lote")
                        + m_destino.n("qtde_caixa_coleta_lote");
        {
            Query q(&m_db);
            q.setSql(SeparacaoLoteSql::insereLoteSeparacao());
            q.setParam(QStringLiteral("id_lote_separacao"), idLote);
            q.setParam(QStringLiteral("codigo_empresa"), m_caixa.vEmpresa);
            q.setParam(QStringLiteral("data_lote"), QDateTime(m_data, QTime(0, 0)));
            q.setParam(QStringLiteral("sequencial_produto"), m_produto);
            q.setParam(QStringLiteral("sequencia_lote"), sequenciaLote);
            q.setParam(QStringLiteral("peso_limite_lote"), limite);
            q.setParam(QStringLiteral("peso_produzido"), m_peso);
            q.setParam(QStringLiteral("total_amostras"), totalAmostras);
            q.setParam(QStringLiteral("situacao"), QStringLiteral("A"));
            q.execSQL();
        }
        sequencia = 1;
        const TLinhaConsulta novo = abrirLote(idLote);
        pesoProduzidoLido = novo.numero(QStringLiteral("peso_produzido"));
        totalAmostras = novo.numero(QStringLiteral("total_amostras"));
        // The positions live only in m_lote, not in the database, so later boxes of the lot must
        // come with the same state object. A limit or product weight of 0 throws here, after the
        // insert, and the caller has to roll the new lot back.
        m_lote.posicoesAleatorias = SortearPosicoesAmostra(
            m_ctx, limite, m_destino.n("peso_liquido_produto"),
            static_cast<int>(m_destino.n("qtde_caixa_coleta_lote")),
            m_destino.n("coleta_primeira_caixa_lote") == 1);
    }

    // The pre-label keeps the sample marks it already has unless this box is a sample.
    const TLinhaConsulta pre = abrirPreEtiqueta(0, numero(m_caixa.FNumeroCaixa.trimmed()), 0);
    // The lookup joins the label to a lot of this date, so a label not yet in a lot is not found
    // and its marks start afresh.
    QString amostra = QStringLiteral("N");
    QVariant amostraAutomatica = pre.nulo(QStringLiteral("amostra_automatica"))
                                     ? QVariant(0)
                                     : pre.valor(QStringLiteral("amostra_automatica"));
    QVariant dataSeparacao = pre.valor(QStringLiteral("data_separacao_amostra"));
    QVariant usuarioSeparacao = pre.valor(QStringLiteral("user_separacao_amostra"));

    if (m_destino.n("utiliza_coleta_lote") == 1) {
        const bool aleatoria = m_destino.n("coleta_aleatoria_caixa_lote") == 1;
        // One reason is enough. The third takes boxes near the end of the order: with 5000 to
        // produce and media 20, it applies from 4980 produced on.
        const bool eAmostra =
            (m_destino.n("coleta_primeira_caixa_lote") == 1 && sequencia == 1)
            || (m_destino.n("coleta_ultima_caixa_lote") == 1 && m_lote.ultimaCaixaLote)
            || (pesoProduzidoLido + media >= quantidadeProduzir)
            || (aleatoria && m_lote.posicoesAleatorias.contains(sequencia));
        if (eAmostra) {
            amostra = QStringLiteral("S");
            amostraAutomatica = 1;
            dataSeparacao = agora;
            usuarioSeparacao = UsuarioBanco();
            // Setting a code does not end the method: the label is still written below, and the
            // caller finds the code in vERRO.
            m_caixa.vERRO = ErroEstacao::ERROR_0020;
        } else if (!aleatoria) {
            m_caixa.vERRO = ErroEstacao::ERROR_0018;
        }
    }

    // The label gets ultima_etiqueta_lote 0 only if all three hold. With 5 samples planned and 5
    // already taken it gets 1, and buscaOpAtiva then leaves its order out for this product.
    const bool loteAindaAberto = totalAmostras > amostrasLote
                                 && quantidadeProduzir > pesoProduzidoLido + media
                                 && totalAntes + m_peso <= limite;

    Query q(&m_db);
    q.setSql(SeparacaoLoteSql::alteraPreEtiqueta());
    q.setParam(QStringLiteral("peso_liquido"), m_peso);
    q.setParam(QStringLiteral("tara"), m_caixa.p_tara);
    q.setParam(QStringLiteral("pecas"), numero(m_caixa.FPecas.trimmed()));
    q.setParam(QStringLiteral("id_lote_separacao"), idLote);
    q.setParam(QStringLiteral("data_criacao"), agora);
    q.setParam(QStringLiteral("sequencia_etiqueta"), sequencia);
    q.setParam(QStringLiteral("amostra"), amostra);
    q.setParam(QStringLiteral("amostra_automatica"), amostraAutomatica);
    q.setParam(QStringLiteral("user_separacao_amostra"), usuarioSeparacao);
    q.setParam(QStringLiteral("data_separacao_amostra"), dataSeparacao);
    q.setParam(QStringLiteral("ultima_etiqueta_lote"), loteAindaAberto ? 0 : 1);
    q.setParam(QStringLiteral("id_tabela_pcp"), m_ordem);
    q.setParam(QStringLiteral("id_pre_etiqueta"), numero(m_caixa.FNumeroCaixa.trimmed()));
    q.execSQL();

    // Set after the update, so a failed write does not leave the box carrying a lot its label
    // lacks.
    m_caixa.id_lote_separacao = idLote;
    m_caixa.sequencia_etiqueta = sequencia;
}

} // namespace

// Spreads the picks with a sliding window. Limit 1000, 20 per box, 5 samples and the first box
// taken give 50 boxes, a step of 10 and a first window of 2 to 11; a pick of 7 moves the next
// window to 9 to 18, so two picks are never neighbours.
QList<int> SortearPosicoesAmostra(ContextoEstacao &contexto, double limiteLote,
                                  double pesoLiquidoProduto, int quantidadeAmostras,
                                  bool coletaPrimeiraCaixa)
{
    // Both zero checks come before the one on the number of samples, so a limit or weight of 0
    // throws even when no sample is wanted.
    if (limiteLote == 0)
        throw std::runtime_error(
            "Separação de lote: o limite de peso do lote é 0; não há como calcular as caixas "
            "do lote");
    if (pesoLiquidoProduto == 0)
        throw std::runtime_error(
            "Separação de lote: o peso líquido do produto é 0; não há como calcular as "
            "caixas do lote");
    QList<int> posicoes;
    if (quantidadeAmostras <= 0)
        return posicoes; // no random samples wanted
    const int caixas = static_cast<int>(std::trunc(limiteLote / pesoLiquidoProduto));
    const int passo = caixas / quantidadeAmostras;
    int baixo = (coletaPrimeiraCaixa ? 1 : 0) + 1;
    int alto = baixo + passo;
    for (int i = 0; i < quantidadeAmostras; ++i) {
        // With more samples than boxes passo is 0 and the window is empty; the low itself is then
        // taken, giving 1, 3, 5 and so on without a draw.
        const int posicao = alto > baixo ? baixo + contexto.aleatorio(alto - baixo) : baixo;
        posicoes << posicao;
        baixo = posicao + 2;
        alto = baixo + passo;
    }
    return posicoes;
}

// The weight is written the Brazilian way whatever the machine's locale: 1234.5 becomes
// "1.234,50".
QString MensagemErroOpIncompleta(const QString &numeroOp, double restante)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("ERROR_0022: Operação não permitida! A O.P ( ") + numeroOp
           + QStringLiteral(" ), falta pesar ") + brasil.toString(restante, 'f', 2)
           + QStringLiteral(" Kg, é necessário concluir a mesma!");
}

// A missing column counts as possible, which leaves the decision to executar and its own read of
// the destination.
bool SeparacaoLotePossivel(const TEstadoCaixa &caixa)
{
    const QString coluna = QStringLiteral("separacao_lote_ordem");
    return !caixa.detalhesProduto.valores.contains(coluna)
           || caixa.detalhesProduto.numero(coluna) == 1;
}

// A box that already carries an error is left alone, so an earlier refusal is not overwritten and
// no lot is written for it.
void SepararLote(ContextoEstacao &contexto, TEstadoCaixa &caixa, TEstadoLote &lote)
{
    if (!caixa.vERRO.isEmpty() || !SeparacaoLotePossivel(caixa))
        return;
    Separacao(contexto, caixa, lote).executar();
}
