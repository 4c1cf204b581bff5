#pragma once

#include "FakeDialogService.h"
#include "IntegrationSimulator.h"
#include "TestDatabase.h"

#include <QVariantMap>
#include <memory>

// The credential of the registry in these tests. CTest fails a run whose output shows it.
inline constexpr const char *kSenha = "Sigilo7731Registro";
inline constexpr const char *kUsuario = "integrador";

// One row of torva_mat.integracao_log, text columns as text.
struct LinhaLog
{
    qlonglong id = 0;
    qlonglong idRecurso = 0;
    QString identificador;
    QString chave; // chave_caracter, or chave when null
    QString situacao;
    QString jsonEnvio;
    QString jsonRetorno;
    QString mensagemRetorno;
    QVariant idContingencia;
    QString todasAsColunas; // every column joined, to look for what must not be there
};

// A database of each backend with the schema, a small plant with livestock data, the
// integration service simulated on loopback and registered with its resources.
class IntegrationFixture
{
public:
    // For initTestCase: false when the database could not be made.
    bool setUp(const QString &label);
    void tearDown();
    // For init: the plant's data as at the start, an empty log, the simulator answering "OK".
    void reset();

    void exec(const QString &sql, const QVariantMap &params = {});
    QVariant valor(const QString &sql, const QVariantMap &params = {});

    // Registry: the URL the simulator listens on unless another is given.
    void registrar(const QString &url = {}, const QString &senha = kSenha);
    QString urlSimulador() const;
    // Line 10's integration switch and mode; an open contingency when id is not 0.
    void linha(int utiliza, int modo, qlonglong contingenciaAberta = 0);

    QList<LinhaLog> logs();
    QList<LinhaLog> logsDaChave(const QString &identificador, const QString &chave);

    std::unique_ptr<TestDatabase> db;
    IntegrationSimulator sim;
    FakeDialogService dialogs;
};
