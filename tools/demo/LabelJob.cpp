#include "LabelJob.h"

#include "Monitor.h"

#include "framework/ServerFunctions.h"
#include "labels/GeraEtiquetaTesteira.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Longest a label job may take before the demo calls the chain broken.
constexpr int LimiteEtiquetaMs = 20000;

TEtiqueta montarEtiqueta(const PedidoEtiqueta &p)
{
    const DadosCaixa &c = p.caixa;
    const QDateTime agora = DataHoraServidor();
    TEtiqueta etq; // every field starts empty; only what a box label needs is set
    etq.imprimeTesteira = true;
    etq.qtdEtiquetas = 1;
    etq.numeroCaixa = p.numeroCaixa;
    etq.codigoFabricaCodBar = p.codigoFabrica;
    etq.dataProducao = agora;
    etq.dataImpressa = agora;
    etq.dataValidade = QDateTime(agora.date().addDays(c.diasValidade), QTime(0, 0));
    etq.dataAbate = c.dataAbate;
    etq.pesoLiquido = c.pesoLiquido;
    etq.pesoBruto = c.pesoBruto;
    etq.qtdPC = c.pecas;
    etq.tara = c.taraEmbalagem;
    etq.taraEmbalagem = c.taraEmbalagem;
    etq.pesoMinimo = c.pesoMinimo;
    etq.pesoMaximo = c.pesoMaximo;
    etq.qtdPcMinima = c.pecasMinimas;
    etq.qtdPcMaxima = c.pecasMaximas;
    etq.idIdioma = c.idIdioma;
    etq.idLayoutImpressao = p.idLayout;
    etq.portaImpressora = p.portaImpressora;
    etq.tipoEmbalagem = 1;
    etq.idLinhaProducao = c.idLinha;
    etq.sexo = c.sexo;
    etq.idOrdemVenda = c.idOrdemVenda;
    etq.idTabelaPcp = c.idTabelaPcp;
    etq.idItemTabelaPcp = c.idItemTabelaPcp;
    etq.idParametroLote = c.idParametroLote.toDouble();
    etq.sequencialProduto = c.sequencialProduto;
    etq.codigoProduto = c.codigoProduto;
    etq.nomeTerminal = p.estacao;
    return etq;
}

QString nomeSeguro(const QString &texto)
{
    QString s = texto;
    for (QChar &ch : s) {
        if (!ch.isLetterOrNumber())
            ch = QLatin1Char('_');
    }
    return s.isEmpty() ? QStringLiteral("sem_numero") : s;
}

} // namespace

ResultadoEtiqueta imprimirEtiqueta(const PedidoEtiqueta &pedido)
{
    ResultadoEtiqueta r;
    // The port file gathers every label; this job's bytes are the ones after its old end.
    const qint64 antes = QFileInfo(pedido.arquivoPorta).size();

    Monitor::line(QStringLiteral("Inicio TGeraEtiquetaTesteira.CriarEtq(etq)"));
    const std::shared_ptr<TEstadoGeracao> estado =
        TGeraEtiquetaTesteira::CriarEtq(montarEtiqueta(pedido), false);
    Monitor::line(QStringLiteral("Fim TGeraEtiquetaTesteira.CriarEtq(etq)"));
    // Waiting here keeps serving the main thread's events: the generator hands its message
    // window to this thread and waits for it.
    r.terminou = estado->AguardarTermino(LimiteEtiquetaMs);
    r.impressa = estado->etiquetaImpressa;
    if (!r.terminou) {
        estado->SolicitarParada();
        return r;
    }

    QFile porta(pedido.arquivoPorta);
    if (!porta.open(QIODevice::ReadOnly))
        return r;
    porta.seek(antes);
    const QByteArray bytes = porta.readAll();
    r.bytes = bytes.size();
    r.arquivo = QDir(pedido.pastaSaida)
                    .absoluteFilePath(QStringLiteral("caixa_") + nomeSeguro(pedido.numeroCaixa)
                                      + QStringLiteral(".zpl"));
    QFile copia(r.arquivo);
    if (!copia.open(QIODevice::WriteOnly) || copia.write(bytes) != bytes.size())
        r.arquivo.clear();
    return r;
}
