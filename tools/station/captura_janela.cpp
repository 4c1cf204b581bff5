// torva-station-screenshot DIR: the station window running on a throwaway demo plant, with a
// few boxes of the day recorded and refused, saved as DIR/estacao.png for the README; then
// with its shift panel open, as DIR/painel-turno.png.

#include "db/Database.h"
#include "db/Query.h"
#include "devices/PortNameMap.h"
#include "framework/DialogService.h"
#include "framework/WindowRegistry.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "host/serverobjects/ServerObjects.h"
#include "station/CicloProducao.h"
#include "station/EstacaoProducao.h"
#include "station/AtualizacaoPainelTurno.h"
#include "station/FonteCaixaMemoria.h"
#include "station/PainelTurno.h"
#include "station/SaidaSilenciosa.h"
#include "station/TF_ProducaoAutomatizada.h"

#include "LinhaDeComando.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

namespace {

// Nobody answers: the station's port warnings of the throwaway plant are not shown.
struct SemDialogos : DialogService
{
    // Gives back the caller's default button, or Ok when that is 0, so no modal loop waits for a
    // person in an unattended run.
    int messageBox(const QString &, const QString &, Icon, int, int defaultButton,
                   QWidget *) override
    {
        return defaultButton ? defaultButton : int(Ok);
    }
    // 1 is QDialog::Accepted: the caller goes on as if the dialog had been confirmed, though it
    // was never shown.
    int execDialog(QDialog &) override { return 1; }
};

} // namespace

// Exits 0 when both pictures are saved, 2 on a wrong number of arguments, and 1 when the folder or
// either picture cannot be written.
int main(int argc, char **argv)
{
    // The command line first: --help and --version need no display and make no folder.
    QCoreApplication::setApplicationName(QStringLiteral("torva-station-screenshot"));
    QCommandLineParser parser;
    LinhaDeComando::preparar(parser, QStringLiteral("Draws the station window running"));
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Folder for the pictures"));
    // A negative answer means carry on; zero or more is the exit code itself.
    const int resposta = LinhaDeComando::responder(parser, LinhaDeComando::argumentos(argc, argv));
    if (resposta >= 0)
        return resposta;
    if (parser.positionalArguments().size() != 1) {
        QTextStream(stderr) << "usage: torva-station-screenshot DIR" << Qt::endl;
        return 2;
    }
    // Has to come before QApplication, which picks its platform plugin when constructed. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "DEMO");
    QApplication app(argc, argv);
    QDir saida(parser.positionalArguments().constFirst());
    if (!saida.mkpath(QStringLiteral(".")))
        return 1;
    // Declared before db, so it is destroyed after it: the folder holding plant.db is removed only
    // once the Database object is gone.
    QTemporaryDir dir;
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    SemDialogos dialogos;
    DialogService::install(&dialogos);
    // The device names lead to paths inside the temporary folder, so the demo does not touch the
    // machine's real ports.
    PortNameMap::setOverride(QStringLiteral("LPT1"), dir.filePath(QStringLiteral("LPT1.prn")));
    PortNameMap::setOverride(QStringLiteral("COM5"), dir.filePath(QStringLiteral("com5")));
    PortNameMap::setOverride(QStringLiteral("COM6"), dir.filePath(QStringLiteral("com6")));

    ServerObjects::registerSqliteFunctions();
    Database db(QStringLiteral("Data_Base"));
    db.setParams({QStringLiteral("BACKEND=sqlite"),
                  QStringLiteral("DATABASE=") + dir.filePath(QStringLiteral("plant.db"))});
    db.open();
    SchemaInstaller::install(db);
    SchemaInstaller::loadDemo(db);

    // A few boxes of the day through the real cycle: recorded, used again, refused.
    {
        // The selection uses the same station name, DEMO, as ClientName above. The enclosing block
        // destroys the cycle, its source and its context before the window is created.
        EstacaoProducao::Selecao s;
        s.idLinha = 905;
        s.nomeEstacao = QStringLiteral("DEMO");
        s.data = QDate::currentDate();
        ContextoEstacao ctx = EstacaoProducao::MontarContexto(db, s);
        std::atomic<bool> parar{false};
        SaidaSilenciosa semSaida;
        FonteCaixaMemoria fonte(parar);
        CicloProducao ciclo(ctx, fonte, semSaida, parar);
        // The third reading repeats the first character for character, which makes it the box used
        // again.
        const QStringList leituras{
            QStringLiteral("0000000120009050001R1005%12345g"),
            QStringLiteral("0000000120009050002R1006%23870g"),
            QStringLiteral("0000000120009050001R1005%12345g"),
            QStringLiteral("0000000120009060000R1005%12345g"),
            QStringLiteral("0000000340009050007R1008%5100g"),
            QStringLiteral("0000000120009050003R1007%18215g"),
            QStringLiteral("0000000120009059999R1005%9480g"),
            QStringLiteral("0000000120009050004R1005%15640g")};
        for (const QString &l : leituras) {
            // Each reading is handed over just before its own cycle, so the eight are processed in
            // list order.
            fonte.entregar(l);
            ciclo.ExecutarCiclo();
        }
    }

    auto *janela = qobject_cast<TF_ProducaoAutomatizada *>(
        WindowRegistry::create(QStringLiteral("TF_ProducaoAutomatizada")));
    janela->show();
    QApplication::processEvents();
    // Leaves any maximized or full-screen state, so that the fixed size below takes hold.
    janela->showNormal();
    janela->resize(1280, 560);
    auto *linhas = janela->findChild<QComboBox *>(QStringLiteral("DBLookupComboBox1"));
    // findText matches the whole text, accents included; a text that is not in the list gives -1,
    // which clears the selection. The line is chosen before the start button is clicked.
    linhas->setCurrentIndex(linhas->findText(QStringLiteral("Linha Serial Balança/Leitor")));
    janela->findChild<QPushButton *>(QStringLiteral("btnInicio"))->click();
    janela->findChild<QCheckBox *>(QStringLiteral("cbMonitorar"))->click();
    janela->btnatualizarClick();
    // At least 400 ms (20 rounds of 20 ms) with events handled in between, so the window can
    // update and paint before it is grabbed.
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const QString caminho = saida.filePath(QStringLiteral("estacao.png"));
    // A failed save does not end the run: the result stays in ok and the second picture is still
    // tried.
    bool ok = janela->grab().save(caminho);
    QTextStream(stdout) << (ok ? "saved " : "could not save ") << caminho << Qt::endl;

    // The shift panel beside the grid, once its figures are in.
    janela->resize(1600, 900);
    AtualizacaoPainelTurno &atualizacao = janela->findChild<PainelTurno *>()->atualizacao();
    bool chegou = false;
    // Connected before the click that opens the panel, so an update that arrives at once is not
    // missed.
    QObject::connect(&atualizacao, &AtualizacaoPainelTurno::atualizado, [&chegou] {
        chegou = true;
    });
    janela->findChild<QToolButton *>(QStringLiteral("btnPainelTurno"))->click();
    QElapsedTimer espera;
    espera.start();
    // Waits at most about 10 seconds. If no update comes, the panel is pictured as it stands.
    while (!chegou && espera.elapsed() < 10000) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    // Another 200 ms or more for the new figures to be laid out and painted.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const QString painel = saida.filePath(QStringLiteral("painel-turno.png"));
    const bool okPainel = janela->grab().save(painel);
    QTextStream(stdout) << (okPainel ? "saved " : "could not save ") << painel << Qt::endl;
    // Keeps an earlier failure: false from the first picture and true from this one still give
    // false, so exit code 1.
    ok &= okPainel;
    // Closed while dialogos is still installed, so a question asked on closing would get its
    // default answer.
    janela->close();
    // dialogos lives on this stack frame, so the service lets go of its pointer before main
    // returns.
    DialogService::install(nullptr);
    return ok ? 0 : 1;
}
