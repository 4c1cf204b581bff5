/*
 * Submits labels and files to CUPS as raw jobs. The entry points all end in the EnviarJobRaw that
 * takes a reader callback, which finds the printer, creates the job, sends one document and
 * finishes it. The step number is set before each step begins, so an early return leaves it naming
 * the one that failed. An empty printer name resolves to ImpressoraAtual and then to the CUPS
 * default, which is how ImprimirTextoRaw passes on the printer it has picked.
 */
#include "SpoolerCups.h"

#include "labels/ImpressoraAtual.h"
#include "labels/TextoEtiqueta.h"

#include <QFile>

#include <cerrno>
#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char *const kNomeDocumento = "Spooler Document Name";

// Callers read 0 as success, so a failure for which CUPS recorded no error is turned into the
// internal error status.
int CodigoErro()
{
    const int codigo = int(cupsLastError());
    return codigo == 0 ? int(IPP_STATUS_ERROR_INTERNAL) : codigo;
}

QByteArray NomeImpressora(const QString &impressora)
{
    if (!impressora.isEmpty())
        return impressora.toUtf8();
    if (!ImpressoraAtual::nome().isEmpty())
        return ImpressoraAtual::nome().toUtf8();
    // CUPS gives null when there is no default printer; the empty name then makes EnviarJobRaw
    // stop at step 1.
    const char *padrao = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    return padrao ? QByteArray(padrao) : QByteArray();
}

// The whole file, or the system's error code of the open or read that failed.
int LerArquivo(const QString &arquivo, QByteArray &dados)
{
    dados.clear();
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int codigo = 0;
    char bloco[65536];
    for (;;) {
        const ssize_t lidos = ::read(fd, bloco, sizeof bloco);
        if (lidos < 0) {
            if (errno == EINTR)
                continue;
            // The code is saved before close, which could overwrite errno. Blocks read earlier
            // stay in dados, so a caller must go by the return value.
            codigo = errno;
            break;
        }
        if (lidos == 0)
            break;
        dados.append(bloco, lidos);
    }
    ::close(fd);
    return codigo;
}

} // namespace

int EnviarJobRaw(const QString &impressora, const QByteArray &dados, int *etapa)
{
    // Capturing dados by reference is enough, because the other overload calls the reader before
    // it returns.
    return EnviarJobRaw(
        impressora,
        [&dados](QByteArray &saida) {
            saida = dados;
            return 0;
        },
        etapa);
}

int EnviarJobRaw(const QString &impressora, const LerDadosJob &lerDados, int *etapa)
{
    int etapaLocal = 0;
    // Binding to the caller's variable or to a local one lets the steps below set the number
    // without testing for null.
    int &falha = etapa ? *etapa : etapaLocal;
    falha = 1;
    const QByteArray nome = NomeImpressora(impressora);
    if (nome.isEmpty())
        return int(IPP_STATUS_ERROR_NOT_FOUND);
    // The destination is fetched just to learn that it exists and is freed at once; the later
    // calls use the name.
    cups_dest_t *destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nome.constData(), nullptr);
    if (!destino)
        return CodigoErro();
    cupsFreeDests(1, destino);

    falha = 2;
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, nome.constData(), kNomeDocumento, 0, nullptr);
    if (job <= 0)
        return CodigoErro();

    falha = 3;
    // The data is taken only once the job exists; a job whose data cannot be had is
    // withdrawn, never left queued empty.
    QByteArray dados;
    if (const int codigo = lerDados(dados); codigo != 0) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), job, 0);
        return codigo;
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nome.constData(), job, kNomeDocumento,
                          CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // The code is taken before the cancel, which is a request of its own and would replace the
        // last error.
        const int codigo = CodigoErro();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), job, 0);
        return codigo;
    }
    if (!dados.isEmpty()
        && cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados.constData(), size_t(dados.size()))
               != HTTP_STATUS_CONTINUE) {
        const int codigo = CodigoErro();
        // The document request is still open on the shared connection, so it is ended before the
        // cancel is sent there.
        cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), job, 0);
        return codigo;
    }

    falha = 4;
    // Statuses up to this one are the successful ones, including "ok" with ignored attributes, so
    // a test against plain OK would report scheduled jobs as failed.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return CodigoErro();
    falha = 0;
    return 0;
}

int ImprimirTextoRaw(const QString &fragmentoNome, const QString &texto)
{
    cups_dest_t *destinos = nullptr;
    const int quantidade = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    const QString procurado = fragmentoNome.toUpper();
    // The first match wins: "Generic" fits both "generic-text" and "LABEL_GENERIC". With no match
    // the current printer stays as it was, and the job goes to it or to the default.
    for (int i = 0; i < quantidade; ++i) {
        const QString nome = QString::fromUtf8(destinos[i].name);
        if (nome.toUpper().contains(procurado)) {
            ImpressoraAtual::definir(nome);
            break;
        }
    }
    cupsFreeDests(quantidade, destinos);
    return EnviarJobRaw(QString(), texto.toUtf8());
}

int ImprimirArquivoSpool(const QString &arquivo, const QString &impressora,
                         const ExibirMensagemEtiqueta &mostrar)
{
    int etapa = 0;
    // The file is read during step 3. A missing file therefore gives ENOENT, 2 on Linux, and the
    // transfer message ending in code 2.
    const int codigo = EnviarJobRaw(
        impressora, [&arquivo](QByteArray &dados) { return LerArquivo(arquivo, dados); },
        &etapa);
    if (codigo == 0)
        return 0;
    const QString tecnico =
        TextoEtiqueta(QT_TRANSLATE_NOOP("Etiqueta", "\r\rCódigo Técnico do Erro => %1"))
            .arg(codigo);
    QString texto;
    switch (etapa) {
    case 1:
        texto = TextoEtiqueta(QT_TRANSLATE_NOOP(
            "Etiqueta", "Impressora Padrão não localizada !\rCaso não exista impressora Padrão "
                        "Instale uma ou use impressão diretamente para porta da Impressora "
                        "selecionando por exemplo a porta \"LPT1\"!"));
        break;
    case 2:
        texto = TextoEtiqueta(QT_TRANSLATE_NOOP(
                    "Etiqueta", "Problemas ao adicionar a impressão na fila de Impressão!"))
                + tecnico;
        break;
    case 3:
        texto = TextoEtiqueta(QT_TRANSLATE_NOOP(
                    "Etiqueta", "Problemas ao transferir dados da impressão para fila de "
                                "Impressão!"))
                + tecnico;
        break;
    default:
        texto = TextoEtiqueta(QT_TRANSLATE_NOOP(
                    "Etiqueta", "Problemas ao escalonar impressão na fila de Impressão!"))
                + tecnico;
        break;
    }
    // An empty callback is accepted; the failure is then told by the return value alone.
    if (mostrar)
        mostrar(texto, 9, true);
    return codigo;
}
