// station-errortable-screenshot DIR: the preview of the station's error table over a fresh
// demo database, drawn offscreen and saved as a PNG file for the README.

#include "db/Database.h"
#include "db/DbError.h"
#include "framework/LibrarySettings.h"
#include "framework/report/TF_Preview.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/RelatorioErros.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Drawn instead of waiting for a person.
class ShownPreview : public TF_Preview
{
public:
    QString path;
    bool saved = false;

protected:
    // Runs where the preview would otherwise block: it shows itself, saves its picture and returns
    // at once.
    void showModal() override
    {
        resize(900, 700);
        show();
        // Lets the pending layout and paint events run before the widget is grabbed.
        QApplication::processEvents();
        saved = grab().save(path);
        hide();
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Has to precede QApplication, whose constructor picks the platform plugin. A value set by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: station-errortable-screenshot DIR" << Qt::endl;
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates DIR itself with any missing parents, and succeeds if it is already there.
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    // Fixed here so that dates in the picture do not depend on the machine's settings.
    LibrarySettings::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    // Declared outside the try block, so the database inside it is closed before its folder is
    // removed.
    QTemporaryDir dir;
    try {
        Database db(QStringLiteral("Data_Base"));
        db.setParams({QStringLiteral("BACKEND=sqlite"),
                      QStringLiteral("DATABASE=") + dir.filePath(QStringLiteral("demo.db"))});
        db.open();
        SchemaInstaller::install(db);
        SchemaInstaller::loadDemo(db);
        RelatorioErros relatorio(&db);
        ShownPreview preview;
        preview.path = out.filePath(QStringLiteral("station-error-table.png"));
        preview.Execute(&relatorio.ppRListError());
        QTextStream(stdout) << (preview.saved ? "saved " : "could not save ") << preview.path
                            << Qt::endl;
        return preview.saved ? 0 : 1;
    } catch (const DbError &e) {
        QTextStream(stderr) << e.message() << "\n" << e.statement() << Qt::endl;
        return 1;
    }
}
