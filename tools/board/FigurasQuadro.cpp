/*
 * Builds the JSON for the board's two views, a tile per line and one line in detail. Both take the
 * day from the database clock and use it to key the shift queries. The plant view first loads the
 * plant-wide hashes, then walks the company's lines, looks each one up and adds its shift totals.
 * The detail view checks that the line belongs to the company before it asks for anything else.
 * Missing values leave as JSON null or as an empty object.
 */
#include "FigurasQuadro.h"

#include "ConsultasQuadro.h"
#include "EstadoLinha.h"

#include "shift/ConsultasTurno.h"

#include <QJsonArray>

namespace {

// An invalid time becomes JSON null, so a line that never ran in the window has no made-up date.
// Milliseconds are kept.
QJsonValue instante(const QDateTime &t)
{
    return t.isValid() ? QJsonValue(t.toString(Qt::ISODateWithMs)) : QJsonValue();
}

// Keeps a null database value as null, so the page can tell "no weight" from a weight of 0.
QJsonValue variante(const QVariant &v)
{
    return v.isNull() ? QJsonValue() : QJsonValue::fromVariant(v);
}

// Copies the first quantas entries in the order given and does no sorting, so a short list holds
// the top codes only if porCodigo arrives ranked.
QJsonArray recusas(const QVector<RecusasDoCodigo> &porCodigo, int quantas)
{
    QJsonArray a;
    for (const RecusasDoCodigo &r : porCodigo) {
        if (a.size() == quantas)
            break;
        a.append(QJsonObject{{QStringLiteral("codigo"), r.codigo},
                             {QStringLiteral("texto"), r.texto},
                             {QStringLiteral("quantidade"), r.quantidade}});
    }
    return a;
}

QJsonObject lote(const LoteDoTurno &l)
{
    // An id of 0 stands for no lot and gives an empty object, not a lot full of zeros.
    if (l.idLote == 0)
        return {};
    return {{QStringLiteral("id"), l.idLote},
            {QStringLiteral("sequencia"), l.sequencia},
            {QStringLiteral("produto"), l.codigoProduto},
            {QStringLiteral("produzido"), l.pesoProduzido},
            {QStringLiteral("limite"), l.pesoLimite},
            {QStringLiteral("caixas"), l.caixas}};
}

} // namespace

QJsonObject FigurasQuadro::planta() const
{
    ConsultasQuadro quadro(m_db);
    ConsultasTurno turnos(m_db);
    const QDateTime agora = quadro.agora();
    // One reading of the clock sets the day, the activity window and the age behind the state, so
    // a tile cannot mix two days around midnight. At 14:30 on the 10th the window runs from 00:00
    // on the 9th to 00:00 on the 11th.
    const QDate dia = agora.date();
    // A day back, so a station that ran overnight still shows when it last packed.
    const QHash<qint64, AtividadeDaLinha> atividades =
        quadro.atividade(QDateTime(dia.addDays(-1), QTime(0, 0)), QDateTime(dia.addDays(1), QTime(0, 0)));
    const QHash<qint64, UltimaHora> hora = quadro.ultimaHora(agora);
    const QHash<qint64, int> pendentes = quadro.pendentes(m_empresa);

    QJsonArray tiles;
    for (const LinhaDoQuadro &l : quadro.linhas(m_empresa)) {
        const Turno turno{l.idLinha, dia};
        const TotaisTurno totais = turnos.totais(turno);
        // resumo and sobra refer into totais, which therefore has to live until the tile is built.
        const ResumoTurno &resumo = totais.resumo;
        const Sobrepeso &sobra = totais.sobrepeso;
        // value() gives a default for a line absent from the hash: null times here, and zero
        // boxes, kg and pending entries below.
        const AtividadeDaLinha a = atividades.value(l.idLinha);
        const UltimaHora h = hora.value(l.idLinha);
        // The refusal rate is taken over recorded plus refused boxes: 190 recorded and 10 refused
        // give 100.0 * 10 / 200 = 5 percent. With nothing handled the rate is 0, which avoids
        // dividing by zero.
        const int tratadas = resumo.gravadas + resumo.recusadas;
        const QString estado = EstadoLinha::estadoDoDia(a, agora);
        // A stopped line shows what refused last: usually why it stopped.
        QJsonValue ultimaRecusa;
        if (estado == QLatin1String("stopped")) {
            // Asks for ten rows and takes the first whose message starts with "ERROR", so the
            // order ultimasCaixas() returns decides which one is shown. If none of the ten
            // matches, the field stays null, as it does for a line in any other state,
            // "notStarted" included.
            for (const CaixaDoTurno &c : turnos.ultimasCaixas(turno, 10)) {
                if (c.mensagem.startsWith(QLatin1String("ERROR"))) {
                    ultimaRecusa = QJsonObject{{QStringLiteral("momento"), instante(c.momento)},
                                               {QStringLiteral("codigo"), c.codigoErro},
                                               {QStringLiteral("texto"), c.mensagem}};
                    break;
                }
            }
        }
        tiles.append(QJsonObject{
            {QStringLiteral("id"), l.idLinha},
            {QStringLiteral("descricao"), l.descricao},
            {QStringLiteral("estado"), estado},
            {QStringLiteral("ultimaRecusa"), ultimaRecusa},
            {QStringLiteral("ultimaCaixa"), instante(a.ultimaCaixa)},
            {QStringLiteral("ultimoInicio"), instante(a.ultimoInicio)},
            {QStringLiteral("ultimaParada"), instante(a.ultimaParada)},
            {QStringLiteral("caixas"), resumo.gravadas},
            {QStringLiteral("kg"), resumo.kgGravados},
            {QStringLiteral("recusadas"), resumo.recusadas},
            {QStringLiteral("taxaRecusa"), tratadas > 0 ? 100.0 * resumo.recusadas / tratadas : 0},
            {QStringLiteral("caixasHora"), h.caixas},
            {QStringLiteral("kgHora"), h.kg},
            {QStringLiteral("recusasTop"), recusas(totais.recusas, 3)},
            {QStringLiteral("sobrepeso"),
             QJsonObject{{QStringLiteral("caixas"), sobra.caixas},
                         {QStringLiteral("kg"), sobra.kgDados()},
                         {QStringLiteral("percentual"), sobra.percentual()}}},
            {QStringLiteral("lote"), lote(turnos.loteAtual(turno))},
            {QStringLiteral("contingencia"), l.contingencia},
            {QStringLiteral("pendentes"), pendentes.value(l.idLinha)}});
    }
    // The two thresholds travel with the server's time, so a reader can judge ages by the same
    // limits without constants of its own.
    return {{QStringLiteral("agora"), instante(agora)},
            {QStringLiteral("dia"), dia.toString(Qt::ISODate)},
            {QStringLiteral("segundosAtiva"), EstadoLinha::SegundosAtiva},
            {QStringLiteral("segundosParada"), EstadoLinha::SegundosParada},
            {QStringLiteral("linhas"), tiles}};
}

QJsonObject FigurasQuadro::linha(qint64 idLinha) const
{
    ConsultasQuadro quadro(m_db);
    const QVector<LinhaDoQuadro> linhas = quadro.linhas(m_empresa);
    const auto l = std::find_if(linhas.begin(), linhas.end(),
                                [idLinha](const LinhaDoQuadro &x) { return x.idLinha == idLinha; });
    // A line of another company ends here, before any shift query runs for it.
    if (l == linhas.end())
        return {};
    ConsultasTurno turnos(m_db);
    const QDateTime agora = quadro.agora();
    const Turno turno{idLinha, agora.date()};

    QJsonArray intervalos;
    for (const CaixasNoIntervalo &c : turnos.caixasPorIntervalo(turno, 10))
        intervalos.append(QJsonObject{{QStringLiteral("inicio"), instante(c.inicio)},
                                      {QStringLiteral("gravadas"), c.gravadas},
                                      {QStringLiteral("recusadas"), c.recusadas},
                                      {QStringLiteral("kg"), c.kgGravados}});

    QJsonObject pesos;
    // Item 0 means there is no current item; pesos then stays an empty object and neither the
    // weights nor the histogram is worked out.
    if (const qint64 item = turnos.itemAtual(turno); item != 0) {
        const PesosDoItem p = turnos.pesosDoItem(turno, item);
        // The bands are counted from the same weights whose number is sent as "caixas". The single
        // weights are not sent, only the counts with the histogram's start and width.
        const HistogramaPesos h = ConsultasTurno::histograma(p);
        QJsonArray faixas;
        for (const int n : h.faixas)
            faixas.append(n);
        pesos = {{QStringLiteral("item"), p.idItem},
                 {QStringLiteral("produto"), p.codigoProduto},
                 {QStringLiteral("descricao"), p.descricao},
                 {QStringLiteral("pesoPadrao"), p.pesoPadrao},
                 {QStringLiteral("minimo"), p.minimo},
                 {QStringLiteral("maximo"), p.maximo},
                 {QStringLiteral("alvo"), variante(p.alvo)},
                 {QStringLiteral("caixas"), int(p.pesos.size())},
                 {QStringLiteral("abaixo"), p.abaixo},
                 {QStringLiteral("acima"), p.acima},
                 {QStringLiteral("inicio"), h.inicio},
                 {QStringLiteral("largura"), h.largura},
                 {QStringLiteral("faixas"), faixas}};
    }

    QJsonArray ultimas;
    for (const CaixaDoTurno &c : turnos.ultimasCaixas(turno, UltimasCaixas))
        ultimas.append(QJsonObject{{QStringLiteral("id"), c.idProducaoAutomatica},
                                   {QStringLiteral("momento"), instante(c.momento)},
                                   {QStringLiteral("preEtiqueta"), variante(c.idPreEtiqueta)},
                                   {QStringLiteral("caixa"), c.numeroCaixa},
                                   {QStringLiteral("produto"), c.codigoProduto},
                                   {QStringLiteral("peso"), variante(c.pesoLiquido)},
                                   {QStringLiteral("mensagem"), c.mensagem},
                                   {QStringLiteral("codigo"), c.codigoErro}});

    // Up to 1000 refusal codes go out here, where a tile carries three.
    return {{QStringLiteral("id"), idLinha},
            {QStringLiteral("descricao"), l->descricao},
            {QStringLiteral("agora"), instante(agora)},
            {QStringLiteral("intervalos"), intervalos},
            {QStringLiteral("recusas"), recusas(turnos.recusasPorCodigo(turno), 1000)},
            {QStringLiteral("pesos"), pesos},
            {QStringLiteral("ultimas"), ultimas}};
}
