/*
 * Reads a label file, flattens it into one text and sends it down one of three routes chosen by
 * the port name: raw spooling, the text device or a direct write to the port. The result is
 * inverted throughout, with true meaning failure, and the file is closed before anything is sent.
 */
#include "ImpressaoArquivoPorta.h"

#include "labels/DispositivoTexto.h"
#include "labels/SaidaImpressora.h"
#include "labels/SpoolerCups.h"
#include "labels/TextoEtiqueta.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Reads the file's lines (system 8-bit encoding) joined without any separator.
bool LerLinhasJuntas(QFile &arquivo, QString &texto)
{
    // One decoder serves the whole file, so its state carries over from line to line.
    QStringDecoder decodificador(QStringConverter::System);
    while (!arquivo.atEnd()) {
        QByteArray linha = arquivo.readLine();
        // Tells a failed read from a blank line, as both can yield an empty array.
        if (arquivo.error() != QFileDevice::NoError)
            return false;
        // Strips mixed or repeated line ends: "AB\r\n" followed by "CD\n" becomes "ABCD".
        while (linha.endsWith('\n') || linha.endsWith('\r'))
            linha.chop(1);
        texto += decodificador.decode(linha);
    }
    return true;
}

} // namespace

bool ImprimirArquivoPorta(const QString &arquivo, const QString &porta,
                          const ExibirMensagemEtiqueta &mostrar)
{
    // Returns true so that a failing step can report and return in one statement. With no
    // callback, the failure shows only in the result.
    auto falhou = [&](const QString &mensagem) {
        if (mostrar)
            mostrar(mensagem, 20, true);
        return true;
    };
    // A missing file counts as a failure but shows no message.
    if (!QFile::exists(arquivo))
        return true;

    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        return falhou(TextoEtiqueta(QT_TRANSLATE_NOOP(
                                        "Etiqueta", "Problemas ao acessar o arquivo de impressão"
                                                    " \"%1\"!"))
                          .arg(arquivo));
    QString texto;
    if (!LerLinhasJuntas(entrada, texto))
        return falhou(TextoEtiqueta(QT_TRANSLATE_NOOP(
                                        "Etiqueta", "Problemas ao ler o arquivo de impressão"
                                                    " \"%1\"!"))
                          .arg(arquivo));
    const QString portaFalhou = TextoEtiqueta(QT_TRANSLATE_NOOP(
                                                  "Etiqueta",
                                                  "Problemas ao abrir a porta %1 da impressora !"))
                                    .arg(porta);
    entrada.close();

    // An empty file, or one holding only line ends, sends nothing and counts as success.
    if (texto.isEmpty())
        return false;
    if (porta.toUpper() == QLatin1String("GENERIC")) {
        if (ImprimirTextoRaw(porta, texto) != 0)
            return falhou(portaFalhou);
        return false;
    }
    // Unlike "GENERIC", these names are matched by exact case; "prn" would be treated as a port
    // path.
    if (porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN")) {
        if (!ImprimirNoDispositivoTexto(texto + QStringLiteral("\r\n")))
            return falhou(portaFalhou);
        return false;
    }
    QStringEncoder codificador(QStringConverter::System);
    const QByteArray bytes = QByteArray(codificador.encode(texto)) + QByteArrayLiteral("\r\n");
    switch (EscreverNaPorta(porta, bytes)) {
    case FalhaPorta::Nenhuma:
        return false;
    case FalhaPorta::Abrir:
        return falhou(portaFalhou);
    case FalhaPorta::Enviar:
        return falhou(TextoEtiqueta(
            QT_TRANSLATE_NOOP("Etiqueta", "Problemas ao enviar dados para a impressora !")));
    case FalhaPorta::Fechar:
        return falhou(TextoEtiqueta(
            QT_TRANSLATE_NOOP("Etiqueta", "Problemas ao fechar a conexão com a impressora !")));
    }
    // Reached only for a result outside the four cases above, so that every path returns a value.
    return falhou(TextoEtiqueta(QT_TRANSLATE_NOOP(
                                    "Etiqueta", "Problemas ao abrir conexão com a porta %1 da "
                                                "impressora !"))
                      .arg(porta));
}
