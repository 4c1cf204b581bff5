// torva-demo: the demo plant's serial station, end to end. The real station (the same code
// as torva-station) runs for the demo's serial line; the code reader and the scale are
// simulators on pseudo-terminals behind the station's port names, the printer port is a
// file. Each box of the batch is put on the scale and its pre-label read; what became of it
// is what the station wrote in its log.
//
//   torva-demo --db PATH|postgresql://... [--boxes N] [--out DIR] [--weighing-ms MS]
//              [--variant serial|asuan|aplipack|torfresma|wr]
// A conveyor variant runs the line of that supplier against its simulator instead.

#include "BoxPlan.h"
#include "ConsoleDialogService.h"
#include "ConveyorDemo.h"
#include "DemoDatabase.h"
#include "DemoDevices.h"
#include "DemoOptions.h"
#include "DemoRegistros.h"
#include "DemoReport.h"
#include "LinhaDeComando.h"
#include "Monitor.h"
#include "ServicoEstacao.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QApplication>
#include <QTextStream>

using namespace DemoRegistros;

namespace {

int executar(const DemoOptions &opcoes, ConsoleDialogService &dialogos)
{
    QString senha, erro;
    const QStringList parametros = DemoDatabase::parametros(opcoes.databasePath, &senha, &erro);
    if (parametros.isEmpty()) {
        err() << "torva-demo: " << erro << Qt::endl;
        return 2;
    }
    std::unique_ptr<Database> db;
    DemoDatabase::LinhaSerial linha;
    PlanoLote plano;
    try {
        db = ServicoEstacao::abrirBanco(parametros, senha, DemoDatabase::Empresa);
        linha = DemoDatabase::linhaSerial();
        if (opcoes.weighingMs > 0) {
            // The demo plant's own line: a shorter weighing window keeps the batch quick.
            Query q;
            q.setSql(QStringLiteral("UPDATE torva_pcp.linha_producao SET timeout_pesagem = :ms"
                                    " WHERE id_linha_producao = :linha"));
            q.setParam(QStringLiteral("ms"), opcoes.weighingMs);
            q.setParam(QStringLiteral("linha"), linha.id);
            q.execSQL();
            linha.timeoutPesagem = opcoes.weighingMs;
        }
        plano = planejarLote(linha.id, opcoes.boxes);
    } catch (const std::exception &e) {
        err() << "torva-demo: the demo plant cannot be used: " << e.what() << Qt::endl;
        return 1;
    }

    DemoDevices dispositivos;
    if (!dispositivos.iniciar(DemoDatabase::Empresa, DemoDatabase::Estacao, opcoes.outputDir,
                              &erro)) {
        err() << "torva-demo: simulators: " << erro << Qt::endl;
        return 1;
    }
    const TParametrizacaoPeriferico &p = dispositivos.parametros();
    Monitor::plain(QStringLiteral("Station %1 of company %2, line %3 \"%4\"")
                       .arg(DemoDatabase::Estacao)
                       .arg(DemoDatabase::Empresa)
                       .arg(linha.id)
                       .arg(linha.descricao));
    Monitor::plain(QStringLiteral("  reader %1 -> %2 (simulator), scale %3 -> %4 (simulator), "
                                  "printer %5 -> %6")
                       .arg(p.PortaComunicacaoLeitor, dispositivos.ptyLeitor(),
                            p.PortaComunicacao, dispositivos.ptyBalanca(),
                            p.portaImpressora1.trimmed(), dispositivos.arquivoImpressora()));
    Monitor::plain(QStringLiteral("  weighing window %1 ms, %2 boxes")
                       .arg(linha.timeoutPesagem)
                       .arg(plano.caixas.size()));
    if (!plano.aviso.isEmpty())
        Monitor::plain(QStringLiteral("  note: ") + plano.aviso);

    ServicoEstacao servico(*db);
    int caixasTerminadas = 0;
    bool encerrado = false;
    QObject::connect(&servico.estacao(), &EstacaoProducao::atualizarGrade,
                     [&caixasTerminadas] { ++caixasTerminadas; });
    QObject::connect(&servico, &ServicoEstacao::encerrado, [&encerrado](int) { encerrado = true; });
    if (!servico.iniciar(linha.id, {}, DemoDatabase::Estacao)) {
        err() << "torva-demo: the station refused to start: " << servico.mensagem() << Qt::endl;
        return 1;
    }

    QList<ResultadoCaixa> resultados;
    const int limite = linha.timeoutPesagem + 20000;
    for (const CaixaPlanejada &caixa : std::as_const(plano.caixas)) {
        ResultadoCaixa r;
        r.plano = caixa;
        Monitor::plain();
        Monitor::line(QStringLiteral("demo: box %1 of the batch, %2, pre-label %3")
                          .arg(caixa.numero)
                          .arg(descricaoTipo(caixa.tipo))
                          .arg(caixa.preEtiqueta));
        const qint64 desde = ultimoRegistro();
        const int antes = caixasTerminadas;
        // Let the station clear the previous box's texts and wait for this one.
        aguardar(150, [] { return false; });
        dispositivos.colocarCaixa(caixa.pesoBruto, caixa.balancaAssenta, quint32(caixa.numero));
        dispositivos.leitorSimulado.sendReading(caixa.leitura);
        r.respondeu = aguardar(limite, [&] { return caixasTerminadas > antes || encerrado; })
                      && !encerrado;
        dispositivos.esvaziarBalanca();
        lerVeredito(r, desde);
        resultados.append(r);
        if (encerrado)
            break;
    }
    servico.parar();
    aguardar(limite, [&encerrado] { return encerrado; });
    dispositivos.fechar();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    DemoReport::imprimir(resultados, p.portaImpressora1.trimmed(),
                         dispositivos.arquivoImpressora(), dialogos.shownCount());
    for (const ResultadoCaixa &r : std::as_const(resultados))
        if (!r.respondeu)
            return 1;
    return resultados.isEmpty() ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("torva-demo"));
    const DemoOptions opcoes = DemoOptions::parse(LinhaDeComando::argumentos(argc, argv));
    if (opcoes.exitCode >= 0)
        return opcoes.exitCode;
    if (!opcoes.error.isEmpty()) {
        err() << "torva-demo: " << opcoes.error << Qt::endl;
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", DemoDatabase::Estacao.toUtf8());
    QApplication app(argc, argv);
    ConsoleDialogService dialogos;
    DialogService::install(&dialogos);
    const int resultado = opcoes.variant == QLatin1String("serial")
                              ? executar(opcoes, dialogos)
                              : ConveyorDemo::executar(opcoes, dialogos);
    DialogService::install(nullptr);
    return resultado;
}
