#include "ConsultasTurno.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "station/ErrosEstacao.h"

#include <QMap>
#include <QtMath>

#include <algorithm>

namespace {

// What a log row is: a recorded box has its lot entry and the recording text (the same rule
// as the index that keeps a pre-label from being recorded twice); a refused box has an error
// text and no lot entry. A failed label (ERROR_9992) is a second row of a recorded box.
const QString Gravada = QStringLiteral(
    "(pa.id_lote_entrada IS NOT NULL AND pa.mensagem_erro = 'Gerado Lote Entrada')");
const QString Recusada = QStringLiteral(
    "(pa.id_lote_entrada IS NULL AND SUBSTR(pa.mensagem_erro, 1, 6) = 'ERROR_')");
const QString SemEtiqueta = QStringLiteral(
    "(pa.id_lote_entrada IS NOT NULL AND SUBSTR(pa.mensagem_erro, 1, 10) = 'ERROR_9992')");

// The shift's log rows: the day as a half-open range on the bare column, the line by key, so
// the line's day index serves every statement.
QString doTurno(const Database &db, const Turno &turno)
{
    const Dialect &d = db.dialect();
    const QString dia = d.isPostgreSQL() ? QStringLiteral("CAST(:dia AS TIMESTAMP)")
                                         : QStringLiteral(":dia");
    QString filtro = d.onDay(QStringLiteral("pa.data_criacao"), dia);
    if (turno.idLinha != 0)
        filtro += QStringLiteral(" AND pa.id_linha_producao = CAST(:id_linha_producao AS BIGINT)");
    return filtro;
}

void preparar(Query &q, const Turno &turno, const QString &sql)
{
    q.setSql(sql);
    q.setParam(QStringLiteral("dia"),
               turno.dia.isValid() ? QVariant(QDateTime(turno.dia, QTime(0, 0))) : QVariant());
    if (turno.idLinha != 0)
        q.setParam(QStringLiteral("id_linha_producao"), turno.idLinha);
}

// A lot with its boxes and samples counted through the pre-labels' lot index.
QString sqlLote()
{
    return QStringLiteral(
        "SELECT l.id_lote_separacao, l.sequencia_lote, l.sequencial_produto, pr.codigo_produto,"
        " l.peso_produzido, l.peso_limite_lote, l.total_amostras,"
        " (SELECT COUNT(*) FROM torva_pcp.pre_etiqueta c"
        "   WHERE c.id_lote_separacao = l.id_lote_separacao) caixas,"
        " (SELECT COUNT(*) FROM torva_pcp.pre_etiqueta a"
        "   WHERE a.id_lote_separacao = l.id_lote_separacao AND a.amostra = 'S') amostras"
        "  FROM torva_pcp.lote_separacao l"
        "  LEFT JOIN torva_ven.produto pr ON pr.sequencial_produto = l.sequencial_produto");
}

LoteDoTurno loteDaLinha(Query &q)
{
    LoteDoTurno l;
    l.idLote = q.fieldByName(QStringLiteral("id_lote_separacao")).asLargeInt();
    l.sequencia = q.fieldByName(QStringLiteral("sequencia_lote")).asInteger();
    l.sequencialProduto = q.fieldByName(QStringLiteral("sequencial_produto")).asLargeInt();
    l.codigoProduto = q.fieldByName(QStringLiteral("codigo_produto")).asString();
    l.pesoProduzido = q.fieldByName(QStringLiteral("peso_produzido")).asFloat();
    l.pesoLimite = q.fieldByName(QStringLiteral("peso_limite_lote")).asFloat();
    l.amostrasDevidas = q.fieldByName(QStringLiteral("total_amostras")).asInteger();
    l.caixas = q.fieldByName(QStringLiteral("caixas")).asInteger();
    l.amostrasColetadas = q.fieldByName(QStringLiteral("amostras")).asInteger();
    return l;
}

} // namespace

TotaisTurno ConsultasTurno::totais(const Turno &turno, int minutos) const
{
    minutos = qBound(1, minutos, 24 * 60);
    // One row per interval, kind of row and refusal code; the client adds them up. Only a
    // recorded box's weights count: kg, and the giveaway from its read weight.
    enum Tipo { Outra = 0, TipoGravada = 1, TipoRecusada = 2, TipoSemEtiqueta = 3 };
    Query q(&m_db);
    preparar(q, turno,
             QStringLiteral("SELECT intervalo, tipo, codigo, MIN(texto) texto, COUNT(*) caixas,"
                            " SUM(peso) kg, COUNT(peso_lido) padrao, SUM(peso_lido) lidos,"
                            " SUM(CASE WHEN peso_lido IS NOT NULL THEN peso END) kg_padrao,"
                            " MIN(data_criacao) primeira, MAX(data_criacao) ultima FROM ("
                            "SELECT %1 / %2 intervalo,"
                            " CASE WHEN %3 THEN 1 WHEN %4 THEN 2 WHEN %5 THEN 3 ELSE 0 END tipo,"
                            " CASE WHEN %4 THEN SUBSTR(pa.mensagem_erro, 1, 10) END codigo,"
                            " CASE WHEN %4 THEN pa.mensagem_erro END texto,"
                            " le.peso, le.peso_padrao_real peso_lido, pa.data_criacao"
                            "  FROM torva_pcp.producao_automatica pa"
                            "  LEFT JOIN torva_pcp.lote_entrada le"
                            "    ON le.id_lote_entrada = pa.id_lote_entrada"
                            " WHERE %6) turno"
                            " GROUP BY intervalo, tipo, codigo ORDER BY intervalo")
                 .arg(m_db.dialect().minuteOfDay(QStringLiteral("pa.data_criacao")))
                 .arg(minutos)
                 .arg(Gravada, Recusada, SemEtiqueta, doTurno(m_db, turno)));
    q.open();

    TotaisTurno t;
    QMap<int, RecusasDoCodigo> porCodigo;
    for (q.first(); !q.eof(); q.next()) {
        const int intervalo = q.fieldByName(QStringLiteral("intervalo")).asInteger();
        const int tipo = q.fieldByName(QStringLiteral("tipo")).asInteger();
        const int caixas = q.fieldByName(QStringLiteral("caixas")).asInteger();
        const QDateTime primeira = q.fieldByName(QStringLiteral("primeira")).asDateTime();
        const QDateTime ultima = q.fieldByName(QStringLiteral("ultima")).asDateTime();
        if (t.resumo.primeira.isNull() || primeira < t.resumo.primeira)
            t.resumo.primeira = primeira;
        if (t.resumo.ultima.isNull() || ultima > t.resumo.ultima)
            t.resumo.ultima = ultima;
        if (tipo == Outra)
            continue;
        if (tipo == TipoSemEtiqueta) {
            t.resumo.semEtiqueta += caixas;
            continue;
        }

        const int minuto = intervalo * minutos;
        const QDateTime inicio(turno.dia, QTime(minuto / 60, minuto % 60));
        if (t.intervalos.isEmpty() || t.intervalos.constLast().inicio != inicio) {
            CaixasNoIntervalo novo;
            novo.inicio = inicio;
            t.intervalos.append(novo);
        }
        CaixasNoIntervalo &c = t.intervalos.last();
        if (tipo == TipoGravada) {
            const double kg = q.fieldByName(QStringLiteral("kg")).asFloat();
            c.gravadas += caixas;
            c.kgGravados += kg;
            t.resumo.gravadas += caixas;
            t.resumo.kgGravados += kg;
            t.sobrepeso.caixas += q.fieldByName(QStringLiteral("padrao")).asInteger();
            t.sobrepeso.kgLidos += q.fieldByName(QStringLiteral("lidos")).asFloat();
            t.sobrepeso.kgGravados += q.fieldByName(QStringLiteral("kg_padrao")).asFloat();
            continue;
        }
        c.recusadas += caixas;
        t.resumo.recusadas += caixas;
        // Texts that carry details still count as one code; the smallest text names it.
        const QString texto = q.fieldByName(QStringLiteral("texto")).asString();
        const int codigo = ErroEstacao::codigoErro(texto);
        RecusasDoCodigo &r = porCodigo[codigo];
        if (r.texto.isEmpty() || texto < r.texto)
            r.texto = texto;
        r.codigo = codigo;
        r.quantidade += caixas;
    }
    t.recusas = QVector<RecusasDoCodigo>(porCodigo.begin(), porCodigo.end());
    std::stable_sort(t.recusas.begin(), t.recusas.end(), [](const auto &a, const auto &b) {
        return a.quantidade > b.quantidade;
    });
    return t;
}

ResumoTurno ConsultasTurno::resumo(const Turno &turno) const
{
    return totais(turno).resumo;
}

QVector<CaixasNoIntervalo> ConsultasTurno::caixasPorIntervalo(const Turno &turno,
                                                              int minutos) const
{
    return totais(turno, minutos).intervalos;
}

QVector<RecusasDoCodigo> ConsultasTurno::recusasPorCodigo(const Turno &turno) const
{
    return totais(turno).recusas;
}

qint64 ConsultasTurno::itemAtual(const Turno &turno) const
{
    Query q(&m_db);
    preparar(q, turno,
             QStringLiteral("SELECT le.id_item_tabela_pcp"
                            "  FROM torva_pcp.producao_automatica pa"
                            "  JOIN torva_pcp.lote_entrada le"
                            "    ON le.id_lote_entrada = pa.id_lote_entrada"
                            " WHERE %1 AND %2"
                            " ORDER BY pa.data_criacao DESC, pa.id_producao_automatica DESC"
                            " LIMIT 1")
                 .arg(Gravada, doTurno(m_db, turno)));
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asLargeInt();
}

PesosDoItem ConsultasTurno::pesosDoItem(const Turno &turno, qint64 idItem) const
{
    PesosDoItem p;
    p.idItem = idItem;
    if (idItem == 0)
        return p;

    Query item(&m_db);
    item.setSql(QStringLiteral(
        "SELECT pr.codigo_produto, pr.descricao, pr.permite_peso_padrao, pr.tipo_peso_padrao,"
        " pr.peso_liquido, pr.peso_bruto, pr.variacao_peso_padrao_minimo,"
        " pr.variacao_peso_padrao_maximo, i.limite_minimo_peso, i.limite_maximo_peso"
        "  FROM torva_pcp.item_tabela_pcp i"
        "  JOIN torva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto"
        " WHERE i.id_item_tabela_pcp = CAST(:id_item_tabela_pcp AS BIGINT)"));
    item.setParam(QStringLiteral("id_item_tabela_pcp"), idItem);
    item.open();
    if (item.isEmpty())
        return p;
    auto numero = [&item](const char *campo) {
        return item.fieldByName(QLatin1String(campo)).asFloat();
    };
    p.codigoProduto = item.fieldByName(QStringLiteral("codigo_produto")).asString();
    p.descricao = item.fieldByName(QStringLiteral("descricao")).asString();
    // The station's own rules: a standard weight within the product's variations, otherwise
    // the item's limits, or the product's gross weight less 30 % and plus 70 %.
    p.pesoPadrao = item.fieldByName(QStringLiteral("permite_peso_padrao")).asInteger() == 1
                   && item.fieldByName(QStringLiteral("tipo_peso_padrao")).asString()
                          == QLatin1String("V");
    if (p.pesoPadrao) {
        const double padrao = numero("peso_liquido");
        p.minimo = padrao - numero("variacao_peso_padrao_minimo");
        p.maximo = padrao + numero("variacao_peso_padrao_maximo");
        p.alvo = padrao;
    } else {
        const double bruto = numero("peso_bruto");
        const double limMin = numero("limite_minimo_peso");
        const double limMax = numero("limite_maximo_peso");
        p.minimo = limMin > 0 ? limMin : 0.7 * bruto;
        p.maximo = limMax > 0 ? limMax : 1.7 * bruto;
    }

    Query q(&m_db);
    preparar(q, turno,
             QStringLiteral("SELECT COALESCE(le.peso_padrao_real, le.peso) peso"
                            "  FROM torva_pcp.producao_automatica pa"
                            "  JOIN torva_pcp.lote_entrada le"
                            "    ON le.id_lote_entrada = pa.id_lote_entrada"
                            " WHERE %1 AND %2"
                            "   AND le.id_item_tabela_pcp = CAST(:id_item_tabela_pcp AS BIGINT)"
                            " ORDER BY pa.data_criacao, pa.id_producao_automatica")
                 .arg(Gravada, doTurno(m_db, turno)));
    q.setParam(QStringLiteral("id_item_tabela_pcp"), idItem);
    q.open();
    p.pesos.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        const double peso = q.field(0).asFloat();
        p.pesos.append(peso);
        if (peso < p.minimo)
            ++p.abaixo;
        else if (peso > p.maximo)
            ++p.acima;
    }
    return p;
}

HistogramaPesos ConsultasTurno::histograma(const PesosDoItem &pesos, int faixas)
{
    HistogramaPesos h;
    faixas = qMax(3, faixas);
    double baixo = pesos.minimo;
    double alto = pesos.maximo;
    if (!(alto > baixo)) {
        // Limits not set: draw the weights themselves.
        if (pesos.pesos.isEmpty())
            return h;
        const auto [menor, maior] = std::minmax_element(pesos.pesos.begin(), pesos.pesos.end());
        baixo = *menor;
        alto = *maior > *menor ? *maior : *menor + 1;
    }
    const int internas = faixas - 2;
    h.largura = (alto - baixo) / internas;
    h.inicio = baixo - h.largura;
    h.faixas.fill(0, faixas);
    for (const double p : pesos.pesos) {
        int i = 0;
        if (p > alto)
            i = faixas - 1;
        else if (p >= baixo)
            i = 1 + qMin(internas - 1, int(qFloor((p - baixo) / h.largura)));
        ++h.faixas[i];
    }
    return h;
}

Sobrepeso ConsultasTurno::sobrepeso(const Turno &turno) const
{
    return totais(turno).sobrepeso;
}

QVector<LoteDoTurno> ConsultasTurno::lotes(const Turno &turno) const
{
    Query q(&m_db);
    preparar(q, turno,
             sqlLote()
                 + QStringLiteral(" WHERE l.id_lote_separacao IN ("
                                  "SELECT pe.id_lote_separacao"
                                  "  FROM torva_pcp.producao_automatica pa"
                                  "  JOIN torva_pcp.pre_etiqueta pe"
                                  "    ON pe.id_pre_etiqueta = pa.id_pre_etiqueta"
                                  " WHERE %1 AND pe.id_lote_separacao IS NOT NULL)"
                                  " ORDER BY l.data_lote, l.sequencia_lote, l.id_lote_separacao")
                       .arg(doTurno(m_db, turno)));
    q.open();
    QVector<LoteDoTurno> lista;
    for (q.first(); !q.eof(); q.next())
        lista.append(loteDaLinha(q));
    return lista;
}

LoteDoTurno ConsultasTurno::loteAtual(const Turno &turno) const
{
    // The lot of the newest box the line put in a lot (a sample goes in one too).
    Query ultimo(&m_db);
    preparar(ultimo, turno,
             QStringLiteral("SELECT pe.id_lote_separacao"
                            "  FROM torva_pcp.producao_automatica pa"
                            "  JOIN torva_pcp.pre_etiqueta pe"
                            "    ON pe.id_pre_etiqueta = pa.id_pre_etiqueta"
                            " WHERE %1 AND pe.id_lote_separacao IS NOT NULL"
                            " ORDER BY pa.data_criacao DESC, pa.id_producao_automatica DESC"
                            " LIMIT 1")
                 .arg(doTurno(m_db, turno)));
    ultimo.open();
    if (ultimo.isEmpty())
        return {};
    Query q(&m_db);
    q.setSql(sqlLote()
             + QStringLiteral(" WHERE l.id_lote_separacao = CAST(:id_lote_separacao AS BIGINT)"));
    q.setParam(QStringLiteral("id_lote_separacao"), ultimo.field(0).asLargeInt());
    q.open();
    return q.isEmpty() ? LoteDoTurno{} : loteDaLinha(q);
}

QVector<HoraDoTurno> ConsultasTurno::porHora(const Turno &turno) const
{
    return horas(caixasPorIntervalo(turno, 60));
}

QVector<HoraDoTurno> ConsultasTurno::horas(const QVector<CaixasNoIntervalo> &deUmaHora)
{
    QVector<HoraDoTurno> lista;
    for (const CaixasNoIntervalo &c : deUmaHora)
        lista.append({c.inicio.time().hour(), c.gravadas, c.recusadas, c.kgGravados});
    return lista;
}

QVector<CaixaDoTurno> ConsultasTurno::ultimasCaixas(const Turno &turno, int quantas) const
{
    quantas = qBound(1, quantas, 1000);
    Query q(&m_db);
    preparar(q, turno,
             QStringLiteral("SELECT pa.id_producao_automatica, pa.id_linha_producao,"
                            " pa.data_criacao, pa.id_pre_etiqueta, le.numero_caixa,"
                            " pr.codigo_produto, COALESCE(le.peso, pe.peso_liquido) peso_liquido,"
                            " pa.mensagem_erro"
                            "  FROM torva_pcp.producao_automatica pa"
                            "  LEFT JOIN torva_pcp.pre_etiqueta pe"
                            "    ON pe.id_pre_etiqueta = pa.id_pre_etiqueta"
                            "  LEFT JOIN torva_ven.produto pr"
                            "    ON pr.sequencial_produto = pe.sequencial_produto"
                            "  LEFT JOIN torva_pcp.lote_entrada le"
                            "    ON le.id_lote_entrada = pa.id_lote_entrada"
                            " WHERE %1"
                            " ORDER BY pa.data_criacao DESC, pa.id_producao_automatica DESC"
                            " LIMIT %2")
                 .arg(doTurno(m_db, turno))
                 .arg(quantas));
    q.open();
    QVector<CaixaDoTurno> lista;
    for (q.first(); !q.eof(); q.next()) {
        CaixaDoTurno c;
        c.idProducaoAutomatica = q.fieldByName(QStringLiteral("id_producao_automatica")).asLargeInt();
        c.idLinha = q.fieldByName(QStringLiteral("id_linha_producao")).asLargeInt();
        c.momento = q.fieldByName(QStringLiteral("data_criacao")).asDateTime();
        c.idPreEtiqueta = q.value(QStringLiteral("id_pre_etiqueta"));
        c.numeroCaixa = q.fieldByName(QStringLiteral("numero_caixa")).asString();
        c.codigoProduto = q.fieldByName(QStringLiteral("codigo_produto")).asString();
        c.pesoLiquido = q.value(QStringLiteral("peso_liquido"));
        c.mensagem = q.fieldByName(QStringLiteral("mensagem_erro")).asString();
        c.codigoErro = ErroEstacao::codigoErro(c.mensagem);
        lista.append(c);
    }
    return lista;
}
