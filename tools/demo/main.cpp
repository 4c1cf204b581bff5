// torva-demo: the demo plant's serial station, end to end against simulated devices. The
// code reader and the scale are simulators on pseudo-terminals behind the station's port
// names, the printer port is a file, the database is the SQLite demo plant. Each box of the
// batch is read, weighed, checked, recorded and labelled (or refused) as the station does.
//
//   torva-demo --db .run/demo/plant.db [--boxes N] [--out DIR] [--weighing-ms MS]

#include "BoxCycle.h"
#include "BoxPlan.h"
#include "ConsoleDialogService.h"
#include "DemoDatabase.h"
#include "DemoDevices.h"
#include "DemoOptions.h"
#include "DemoReport.h"
#include "Monitor.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QApplication>
#include <QTextStream>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int executar(const DemoOptions &opcoes, ConsoleDialogService &dialogos)
{
    std::unique_ptr<Database> db;
    try {
        db = DemoDatabase::open(opcoes.databasePath);
    } catch (const DbError &e) {
        err() << "torva-demo: cannot open the database: " << e.message() << Qt::endl;
        return 1;
    }

    DemoDatabase::LinhaSerial linha;
    PlanoLote plano;
    try {
        linha = DemoDatabase::linhaSerial();
        plano = planejarLote(linha.id, opcoes.boxes);
    } catch (const DbError &e) {
        err() << "torva-demo: reading the demo plant failed: " << e.message() << Qt::endl;
        return 1;
    } catch (const std::exception &e) {
        err() << "torva-demo: " << e.what() << Qt::endl;
        return 1;
    }

    DemoDevices dispositivos;
    QString erro;
    bool iniciou = false;
    try {
        iniciou = dispositivos.iniciar(DemoDatabase::Empresa, DemoDatabase::Estacao,
                                       opcoes.outputDir, &erro);
    } catch (const DbError &e) {
        erro = e.message();
    }
    if (!iniciou) {
        err() << "torva-demo: station set-up failed: " << erro << Qt::endl;
        return 1;
    }

    // The station waits 7 s when a line has no window of its own.
    const int janela = opcoes.weighingMs > 0   ? opcoes.weighingMs
                       : linha.timeoutPesagem > 0 ? linha.timeoutPesagem
                                                 : 7000;
    Monitor::plain(QStringLiteral("Station %1 of company %2, line %3 \"%4\"")
                       .arg(DemoDatabase::Estacao)
                       .arg(DemoDatabase::Empresa)
                       .arg(linha.id)
                       .arg(linha.descricao));
    const TParametrizacaoPeriferico &p = dispositivos.parametros();
    Monitor::plain(QStringLiteral("  reader %1 -> %2 (simulator), scale %3 -> %4 (simulator), "
                                  "printer %5 -> %6")
                       .arg(p.PortaComunicacaoLeitor, dispositivos.ptyLeitor(),
                            p.PortaComunicacao, dispositivos.ptyBalanca(),
                            p.portaImpressora1.trimmed(), dispositivos.arquivoImpressora()));
    Monitor::plain(QStringLiteral("  weighing window %1 ms, %2 boxes")
                       .arg(janela)
                       .arg(plano.caixas.size()));
    if (!plano.aviso.isEmpty())
        Monitor::plain(QStringLiteral("  note: ") + plano.aviso);
    Monitor::line(QStringLiteral("ERP Disponível - Aguardando..."));

    BoxCycle ciclo(dispositivos, linha, janela, opcoes.outputDir);
    QList<ResultadoCaixa> resultados;
    bool falhou = false;
    for (const CaixaPlanejada &caixa : std::as_const(plano.caixas)) {
        resultados.append(ciclo.executar(caixa));
        falhou = falhou || !resultados.last().falha.isEmpty();
        // A port that stopped answering takes every later box with it.
        if (resultados.last().falha.startsWith(QLatin1String("no ")))
            break;
    }
    dispositivos.fechar();
    // Label generators release themselves through the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    DemoReport::imprimir(resultados, p.portaImpressora1.trimmed(),
                         dispositivos.arquivoImpressora(), opcoes.outputDir,
                         dialogos.shownCount());
    return falhou || resultados.isEmpty() ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Headless unless the caller chose a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The station name the library reads (label resolution, second copies) is this one.
    qputenv("ClientName", DemoDatabase::Estacao.toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("torva-demo"));

    const DemoOptions opcoes = DemoOptions::parse(QApplication::arguments());
    if (!opcoes.error.isEmpty()) {
        err() << "torva-demo: " << opcoes.error << Qt::endl;
        return 2;
    }
    ConsoleDialogService dialogos;
    DialogService::install(&dialogos);
    const int resultado = executar(opcoes, dialogos);
    DialogService::install(nullptr);
    return resultado;
}
