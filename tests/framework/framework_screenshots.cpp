// framework-screenshots DIR: the framework's windows over the demo plant (a fresh SQLite
// database), drawn offscreen and saved as PNG files for the README.

#include "WarehouseWindows.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/LibrarySettings.h"
#include "framework/TF_Erro.h"
#include "framework/filter/TF_FiltroGlobal2.h"
#include "framework/report/TF_Listagem5.h"
#include "framework/report/TF_Preview.h"
#include "framework/search/TF_PesquisaGlobal5.h"
#include "host/serverobjects/SchemaInstaller.h"

#include "LinhaDeComando.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Set by main() from the DIR argument before the first picture; save() builds its paths from it.
QDir outDir;
// One failed save turns this false for the rest of the run, and main() then returns 1.
bool allSaved = true;

// Shows a hidden window and lets pending events run, so that layout and painting are done before
// the grab. A failed write is reported and remembered, and the remaining pictures are still tried.
bool save(QWidget &window, const QString &name)
{
    if (!window.isVisible())
        window.show();
    QApplication::processEvents();
    const QString path = outDir.filePath(name);
    const bool ok = window.grab().save(path);
    QTextStream(stdout) << (ok ? "saved " : "could not save ") << path << Qt::endl;
    allSaved &= ok;
    return ok;
}

// Windows run "modally" here are drawn instead of waiting for a person.
class GrabbingDialogs : public DialogService
{
public:
    // Serves one dialog: execDialog() clears it, so a later dialog cannot overwrite the same
    // picture.
    QString nextName;
    // Answers at once with the default button, or with Ok when the caller passes 0.
    int messageBox(const QString &, const QString &, Icon, int, int defaultButton,
                   QWidget *) override
    {
        return defaultButton ? defaultButton : Ok;
    }
    // Returns Accepted without waiting for input. With nextName empty the dialog is just hidden,
    // not drawn.
    int execDialog(QDialog &dialog) override
    {
        if (!nextName.isEmpty())
            save(dialog, nextName);
        dialog.hide();
        nextName.clear();
        return QDialog::Accepted;
    }
};

// Stands in for the modal run: searches for a word, saves the window with its result and hides it,
// so nothing waits for input.
class ShownSearch : public TF_PesquisaGlobal5
{
protected:
    void showModal() override
    {
        show();
        Word_Search->setText(QStringLiteral("câmara"));
        B_LocalizaClick();
        save(*this, QStringLiteral("framework-search.png"));
        hide();
    }
};

// Adds two criteria joined by OU and draws them. No OK is clicked here; the criteria are there for
// the picture.
class ShownFilter : public TF_FiltroGlobal2
{
protected:
    void showModal() override
    {
        adicionaCriterio({QStringLiteral("E"), QStringLiteral("nome"), QStringLiteral("CONTENDO"),
                          QStringLiteral("Câmara"), {}});
        adicionaCriterio({QStringLiteral("OU"), QStringLiteral("codigo_empresa"),
                          QStringLiteral("IGUAL"), QStringLiteral("2"), {}});
        save(*this, QStringLiteral("framework-filter.png"));
        hide();
    }
};

class ShownPreview : public TF_Preview
{
protected:
    void showModal() override
    {
        // Sized before the save, since the grab takes the window as it stands.
        resize(900, 640);
        save(*this, QStringLiteral("framework-preview.png"));
        hide();
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The command line first: --help and --version need no display and make no folder.
    QCoreApplication::setApplicationName(QStringLiteral("framework-screenshots"));
    QCommandLineParser parser;
    LinhaDeComando::preparar(parser, QStringLiteral("Draws the framework windows for the README"));
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Folder for the pictures"));
    const int resposta = LinhaDeComando::responder(parser, LinhaDeComando::argumentos(argc, argv));
    // A negative answer means carry on; zero or more is the exit code of a run already finished.
    if (resposta >= 0)
        return resposta;
    if (parser.positionalArguments().size() != 1) {
        QTextStream(stderr) << "usage: framework-screenshots DIR" << Qt::endl;
        return 2;
    }
    // Has to be set before QApplication is built, because that is when Qt loads its platform
    // plugin. A value given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    outDir = QDir(parser.positionalArguments().constFirst());
    // Makes the folder itself with any missing parents, and succeeds if it already exists.
    if (!outDir.mkpath(QStringLiteral(".")))
        return 1;
    GrabbingDialogs dialogs;
    // Installed before any window is made, so no message box of this run waits for a person.
    DialogService::install(&dialogs);
    LibrarySettings::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    // Declared outside the try block, so it outlives db: the database object goes first, then the
    // folder with its file.
    QTemporaryDir dir;
    try {
        Database db(QStringLiteral("Data_Base"));
        db.setParams({QStringLiteral("BACKEND=sqlite"),
                      QStringLiteral("DATABASE=") + dir.filePath(QStringLiteral("demo.db"))});
        db.open();
        SchemaInstaller::install(db);
        SchemaInstaller::loadDemo(db);
        F_Erro = new TF_Erro;
        ApplicationErrorHandler::setTranslator(
            [](const std::exception &e) { F_Erro->Translate(e); });

        TF_Almoxarifado list;
        list.show();
        save(list, QStringLiteral("framework-list.png"));

        TF_AlmoxarifadoDetalhe &detail = *list.detalhe;
        // The first warehouse is put in edit state by hand, since the detail is shown here without
        // the list's own command. The cancel() after the picture drops that state again.
        list.MainTable->first();
        list.MainTable->edit();
        detail.MainTable = list.MainTable;
        detail.show();
        // Fills the company list before the picture; a repeated run would do no more than raise
        // showCount.
        detail.OnShow();
        save(detail, QStringLiteral("framework-detail.png"));
        detail.hide();
        list.MainTable->cancel();

        ShownSearch search;
        search.Open(QStringLiteral("SELECT codigo_almoxarifado AS \"Código\","
                                   " nome AS \"Descrição\" FROM torva_mat.almoxarifado"),
                    1, 2, 3, pgStyle::pgWordSearch);

        ShownFilter filter;
        filter.Filtro(list.MainTable);

        TF_Listagem5 listing;
        listing.CriaRelatorio(list.grdAlmoxarifado);
        listing.setTitle(QStringLiteral("Listagem ") + list.windowTitle());
        ShownPreview preview;
        preview.Execute(&listing);

        // The picture depends on the insert below being refused: guard() turns its DbError into
        // the error dialog, which execDialog() saves under this name.
        dialogs.nextName = QStringLiteral("framework-error.png");
        ApplicationErrorHandler::guard([] {
            Query q;
            q.setSql(QStringLiteral("INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado,"
                                    " nome) VALUES (10, 'Duplicado')"));
            q.execSQL();
        });
        // Created without a parent, so it is deleted by hand.
        delete F_Erro;
        F_Erro = nullptr;
    } catch (const DbError &e) {
        QTextStream(stderr) << e.message() << "\n" << e.statement() << Qt::endl;
        return 1;
    }
    return allSaved ? 0 : 1;
}
