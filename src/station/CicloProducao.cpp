/*
 * Takes one box at a time from the source, validates its reading, records it or logs its refusal,
 * and then prints the label. The box travels through the steps in estado, where an empty vERRO
 * means it is still accepted, and later checks run only while that holds. ExecutarCiclo handles
 * one box and Execute repeats it until parar is set. An exception that leaves a cycle ends the
 * whole run through FalhaInesperada. The last reading is kept between cycles, and shared with the
 * source, to skip repeats.
 */
#include "CicloProducao.h"

#include "CamposLeitura.h"
#include "ComandosEstacao.h"
#include "ContextoEstacao.h"
#include "DesfazerTransacao.h"
#include "ErrosEstacao.h"
#include "EsteiraConsultas.h"
#include "FonteCaixa.h"
#include "GravacaoCaixa.h"
#include "ImpressaoErro.h"
#include "RegrasOrdemProduto.h"
#include "SeparacaoLote.h"
#include "SaidaEstacao.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "labels/CacheEtiquetas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <random>

namespace {

// A DbError carries the driver's text apart from its message, so both are joined when there is
// one; other exceptions give only what(), read as UTF-8.
QString textoDoErro(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->driverText().isEmpty() ? db->message()
                                          : db->message() + QLatin1Char(' ') + db->driverText();
    return QString::fromUtf8(e.what());
}

// The server's time as a statement gave it (SQLite: ISO text).
QDateTime comoDataHora(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    // The formats are tried from the most exact down: "10:20:30.250" matches the first, "10:20:30"
    // the second, and a "T" between date and time falls to the ISO one. A null or unreadable value
    // ends as an invalid QDateTime.
    const QString texto = v.toString().trimmed();
    QDateTime d = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!d.isValid())
        d = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(texto, Qt::ISODateWithMs);
    return d;
}

} // namespace

CicloProducao::CicloProducao(ContextoEstacao &contexto, FonteCaixa &fonte, SaidaEstacao &saida,
                             std::atomic<bool> &pararSolicitado)
    : parar(pararSolicitado), m_ctx(contexto), m_fonte(fonte), m_saida(saida)
{
    // The source gets a pointer to this object's own field, so it must not use it after this
    // object is gone.
    m_fonte.FStringAnterior = &FStringAnterior;
    // The station's labels (box and error labels) read layouts and settings once per start.
    if (!m_ctx.cacheEtiquetas)
        m_ctx.cacheEtiquetas = std::make_shared<CacheEtiquetas>();
    // Both steps are replaceable and may be left empty; ExecutarCiclo tests each before calling
    // it.
    regrasOrdemProduto = ValidarRegrasOrdemProduto;
    separacaoLote = SepararLote;
    // One copy in the item's language; its result changes nothing for the box.
    imprimirEtiquetaErro = [this](double idProducaoAutomatica) {
        // The key goes through qint64 because QString::number on a double keeps six significant
        // digits: 1234567 would become "1.23457e+06".
        ImpressaoErro(m_ctx).Imprimir(1, QString::number(qint64(idProducaoAutomatica)),
                                      estado.idioma_padrao, estado.vLinhaProducao);
    };
}

void CicloProducao::Aguardando()
{
    m_saida.status(m_fonte.textoAguardando());
    if (!parar)
        m_fonte.Aguardando();
}

void CicloProducao::Execute()
{
    Aguardando();
    // Forgetting the last reading lets a new run accept a box whose reading equals the last one of
    // the run before.
    FStringAnterior.clear();
    m_ctx.semear(std::random_device{}());
    // The try encloses the loop, not each cycle, so one unexpected error stops the run instead of
    // moving on to the next box.
    try {
        while (!parar)
            ExecutarCiclo();
    } catch (const std::exception &e) {
        FalhaInesperada(textoDoErro(e));
    } catch (...) {
        FalhaInesperada(QStringLiteral("erro desconhecido"));
    }
    m_fonte.Encerrar();
    m_ctx.monitorar(QStringLiteral("Finally do execute \"LiberaQuerys\""));
    m_ctx.monitorar(QStringLiteral("Finally do execute \"Terminate\""));
    // Set after a failure too, so whoever shares the flag sees that the run has ended.
    parar = true;
}

void CicloProducao::FalhaInesperada(const QString &texto)
{
    m_ctx.monitorar(QStringLiteral("ERRO: \"except on E : Exception do\"") + texto);
    // The rollback comes before the failure row is written; inside the failed transaction that row
    // would be lost with it.
    DesfazerTransacao(*m_ctx.db);
    estado.vERRO = ErroEstacao::ERROR_9999;
    m_fonte.FalhaCiclo(estado, texto);
    // Set before the write below, so the failure is known even when the database cannot take the
    // row.
    vErroThread = true;
    try {
        GravacaoCaixa(m_ctx, estado).GravarFalhaCiclo(texto);
    } catch (const std::exception &e) {
        // The database is gone: the row cannot be written, its text must not be lost.
        const QString linha = estado.vERRO + QLatin1Char('-') + texto;
        m_ctx.monitorar(linha);
        m_ctx.monitorar(QStringLiteral("ERRO: ") + textoDoErro(e));
        std::fprintf(stderr, "torva station: %s\n  row not written: %s\n",
                     linha.toLocal8Bit().constData(), textoDoErro(e).toLocal8Bit().constData());
        std::fflush(stderr);
    }
    m_saida.atualizarGrade();
}

void CicloProducao::EtiquetaSemRegistro(const QString &texto)
{
    // The box is committed: it is neither a failed cycle nor a box to put on the scale
    // again. Its lot entry and log row tell the truth; what is missing is said here.
    const QString caixa = ultimoNumeroCaixa;
    const QString pre = estado.FNumeroCaixa.trimmed();
    m_ctx.monitorar(QStringLiteral("Caixa %1 gravada (pré-etiqueta %2); etiqueta não impressa e "
                                   "o registro de etiqueta não impressa não pôde ser gravado: %3")
                        .arg(caixa, pre, texto));
    // arg() with three texts fills the places in one pass, so a "%1" inside the error text is left
    // as it is.
    m_saida.erro(QCoreApplication::translate(
                     "CicloProducao",
                     "Caixa %1 gravada (pré-etiqueta %2), mas a etiqueta não foi impressa e o "
                     "registro de etiqueta não impressa não pôde ser gravado: %3. Reimprima a "
                     "etiqueta desta caixa.")
                     .arg(caixa, pre, texto));
}

bool CicloProducao::ResponderReenvio()
{
    if (!m_fonte.reconheceReenvio())
        return false;
    // The match needs the pre-label, the whole reading and the selected line, within the 600
    // seconds of the window; anything else stays a used box and is refused.
    const QString caixa = EsteiraConsultas::caixaGravadaPelaLeitura(
        *m_ctx.db, estado.FNumeroCaixa, estado.FRetorno, m_ctx.idLinhaSelecionada,
        JanelaReenvioSegundos);
    if (caixa.isEmpty())
        return false;
    // Its box is already recorded and labelled: no second row and no error label, only
    // the answer the conveyor never heard.
    m_ctx.monitorar(QStringLiteral("Leitura enviada de novo da caixa %1 (pré-etiqueta %2), já "
                                   "gravada: respondida como gravada")
                        .arg(caixa, estado.FNumeroCaixa.trimmed()));
    // Cleared before the source answers, because CaixaGravada receives this same state and would
    // otherwise carry the used-box error.
    estado.vERRO.clear();
    m_fonte.CaixaGravada(estado);
    Aguardando();
    return true;
}

// Fills estado step by step and returns at the first refusal, so fields after that point are not
// loaded. The order decides which error is reported: a used box with an unreadable weight gives
// ERROR_0005, not ERROR_0002.
void CicloProducao::ValidarLeitura()
{
    Database &db = *m_ctx.db;
    const CamposLeitura campos = CamposLeitura::cortar(estado.FRetorno);
    TEstadoCaixa &c = estado;

    c.FCodigoProduto = campos.codigoProduto;
    // "000000123" arrives here as "123"; letters and all zeros both arrive as "0" and are refused
    // alike.
    if (c.FCodigoProduto.isEmpty() || c.FCodigoProduto == QLatin1String("0")) {
        c.vERRO = ErroEstacao::ERROR_0001;
        return;
    }
    c.FNumeroCaixa = campos.numeroCaixa;
    if (campos.semPreEtiqueta()) {
        c.vERRO = ErroEstacao::ERROR_0001;
        return;
    }
    // Used box, pre-label and line, allowed line, inspection number and the server's time:
    // one read, judged in the order the checks have always had.
    const TLinhaConsulta pre = ComandosEstacao::BuscarValidacaoCaixa(db, c.FNumeroCaixa);
    // Taken before the checks below, so a box they refuse has the server's time as well; the two
    // refusals above leave it invalid.
    m_ctx.agoraCaixa = comoDataHora(pre.valor(QStringLiteral("agora")));
    if (pre.numero(QStringLiteral("caixa_usada")) == 1) {
        c.vERRO = ErroEstacao::ERROR_0005;
        return;
    }
    if (pre.nulo(QStringLiteral("linha_pre_etiqueta"))) {
        c.vERRO = ErroEstacao::ERROR_0004;
        return;
    }
    c.vLinhaProducao = int(pre.numero(QStringLiteral("id_linha_producao")));
    c.vEmpresa = pre.numero(QStringLiteral("codigo_empresa"));

    if (pre.nulo(QStringLiteral("linha_permitida"))) {
        c.vERRO = ErroEstacao::ERROR_0014;
        return;
    }
    // The refusals above return before this is loaded; ExecutarCiclo prints an error label only
    // when it is 1.
    c.vImprimiEtiquetaErro = int(pre.numero(QStringLiteral("imprime_etiqueta_erro")));

    if (pre.texto(QStringLiteral("amostra")) == QLatin1String("S")
        && pre.nulo(QStringLiteral("data_coleta_amostra"))) {
        c.vERRO = ErroEstacao::ERROR_0018;
        return;
    }

    const QVariant sif = pre.valor(QStringLiteral("sif"));
    // The context outlives the box, so a missing number is written as "0" rather than leaving the
    // previous box's value in place.
    m_ctx.codigoSIF = sif.isValid() && !sif.isNull() ? sif.toString() : QStringLiteral("0");

    c.FTemperatura = campos.temperatura;
    c.FTipoLinha = campos.tipoLinha;

    // The text is kept before it is judged, so a refused weight can still be seen as read. "1250g"
    // gives 1.25 kg, while "12.5g" is not all digits, counts as 0 and is refused.
    c.FPeso = campos.pesoTexto;
    c.Peso_Gravar = campos.pesoKg;
    if (!campos.pesoValido()) {
        c.Peso_Gravar = 0;
        c.vERRO = ErroEstacao::ERROR_0002;
        return;
    }

    c.FPecas = campos.pecas;
    // Blanks or exactly "00" count as no pieces, and only for this conveyor type; the others pass
    // with whatever was read.
    if (m_ctx.vEsteira == QLatin1String("Asuan")
        && (c.FPecas.trimmed().isEmpty() || c.FPecas == QLatin1String("00"))) {
        c.vERRO = ErroEstacao::ERROR_0010;
        return;
    }
}

CicloProducao::Desfecho CicloProducao::ExecutarCiclo()
{
    Database &db = *m_ctx.db;
    // State and server time are cleared before the read, so nothing of the previous box can reach
    // this one's row.
    estado.LimparVariaveis();
    m_ctx.agoraCaixa = QDateTime();
    m_fonte.NovaCaixa();

    const QString leitura = m_fonte.LerDadosCaixa(estado);
    estado.FRetorno = leitura;
    // No reading and no error means there is no box yet. An empty reading with an error set by the
    // source goes on and is refused with a log row.
    if (leitura.isEmpty() && estado.vERRO.isEmpty())
        return Desfecho::SemCaixa;
    // An error word is refused each time it comes; only a box reading repeats.
    if (!leitura.isEmpty() && estado.vERRO.isEmpty() && m_fonte.ignoraLeituraRepetida()
        && leitura == FStringAnterior)
        return Desfecho::SemCaixa;

    if (!leitura.isEmpty()) {
        m_ctx.monitorar(QStringLiteral("Valor Retorno GetValue(PLC) valido: ") + leitura);
        m_saida.status(m_fonte.textoSincronizar());
        m_fonte.Sincronizar();
        if (m_fonte.ignoraLeituraRepetida())
            FStringAnterior = leitura;
    }

    if (estado.vERRO.isEmpty())
        ValidarLeitura();
    // Only a used-box refusal can be a reading sent again. It is settled before anything is
    // written, and counts as no box because nothing new was recorded.
    if (estado.vERRO == ErroEstacao::ERROR_0005 && ResponderReenvio())
        return Desfecho::SemCaixa;
    if (estado.vERRO.isEmpty() && regrasOrdemProduto)
        regrasOrdemProduto(m_ctx, estado);

    GravacaoCaixa gravacao(m_ctx, estado);
    bool gravada = false;
    bool linhaErroGravada = false;
    double idLog = 0;
    if (estado.vERRO.isEmpty()) {
        // Lot separation, pre-label marks, lot entry, item completion and log row: all or
        // nothing. Without lots to decide, a server takes the box's records as one statement,
        // atomic on its own.
        gravacao.PrepararNumeroCaixa();
        const bool transacao = !db.dialect().isPostgreSQL() || SeparacaoLotePossivel(estado);
        if (transacao)
            db.startTransaction();
        try {
            if (separacaoLote)
                separacaoLote(m_ctx, estado, estadoLote);
            if (estado.vERRO.isEmpty()) {
                ultimoNumeroCaixa = gravacao.GravarCaixa();
                gravada = true;
            } else {
                // Lot separation can refuse the box too. Its log row is then written and committed
                // in the same transaction, and linhaErroGravada keeps it from being written again
                // below.
                idLog = gravacao.GravarCaixaRecusada();
                linhaErroGravada = true;
            }
            if (transacao)
                db.commit();
        } catch (const std::exception &e) {
            DesfazerTransacao(db);
            // The rollback also removes a refused row, and a commit can fail after gravada was
            // set, so all three are reset to match what the database holds.
            gravada = false;
            linhaErroGravada = false;
            idLog = 0;
            // Only a duplicate becomes an ordinary refusal; any other error goes up to Execute and
            // ends the run.
            if (!ComandosEstacao::ehCaixaDuplicada(e))
                throw;
            // Another station recorded this pre-label first.
            estado.vERRO = ErroEstacao::ERROR_0005;
            // An id from the work just rolled back must not stay in the state from which the
            // refused row is written.
            estado.vIdLoteEntrada = 0;
        }
    }

    if (gravada) {
        QElapsedTimer relogioEtiqueta;
        relogioEtiqueta.start();
        ultimaEtiquetaImpressa = gravacao.ImprimirEtiqueta(1, ultimoNumeroCaixa);
        ultimaDuracaoEtiquetaMs = double(relogioEtiqueta.nsecsElapsed()) / 1e6;
        if (!ultimaEtiquetaImpressa) {
            // The box stays recorded; the operator must know its label needs a reprint.
            estado.vERRO = ErroEstacao::ERROR_9992;
            m_ctx.monitorar(ErroEstacao::ERROR_9992 + QStringLiteral(" - caixa ")
                            + ultimoNumeroCaixa + QStringLiteral(", pré-etiqueta ")
                            + estado.FNumeroCaixa.trimmed());
            try {
                // A failure here is caught because the box is already committed; let through, it
                // would end the run as a failed cycle.
                gravacao.GravarEtiquetaNaoImpressa();
            } catch (const std::exception &e) {
                EtiquetaSemRegistro(textoDoErro(e));
            }
        }
        // The source hears "recorded" even when the label failed, and the cycle still returns
        // Gravada; vERRO then holds ERROR_9992.
        m_fonte.CaixaGravada(estado);
        Aguardando();
        m_saida.atualizarGrade();
        return Desfecho::Gravada;
    }

    if (m_fonte.ignoraLeituraRepetida())
        FStringAnterior = leitura;
    // Reached without a row when validation refused the box or a duplicate was rolled back; no
    // transaction of this cycle is open by now.
    if (!linhaErroGravada)
        idLog = gravacao.GravarCaixaRecusada();
    m_ctx.monitorar(estado.vERRO);
    // The label is looked up by its log row, so a key of 0 means there is nothing to print from.
    if (estado.vImprimiEtiquetaErro == 1 && imprimirEtiquetaErro && idLog != 0)
        imprimirEtiquetaErro(idLog);
    m_fonte.CaixaRecusada(estado);
    Aguardando();
    m_saida.atualizarGrade();
    return Desfecho::Recusada;
}
