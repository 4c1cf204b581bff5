#include "ServicoQuadro.h"

#include "CacheQuadro.h"
#include "ConexaoQuadro.h"
#include "OpcoesQuadro.h"
#include "ServidorQuadro.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QFile>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

void escrever(const QString &texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

void ServicoQuadro::instalarTraducao()
{
    const QString idioma = QLocale::system().name().left(2);
    if (idioma != QLatin1String("es") && idioma != QLatin1String("en"))
        return;
    auto *tradutor = new QTranslator(QCoreApplication::instance());
    if (tradutor->load(QStringLiteral(":/board-i18n/torvapcp_%1.qm").arg(idioma)))
        QCoreApplication::installTranslator(tradutor);
}

void ServicoQuadro::avisarFalha(const QString &motivo)
{
    escrever(tr("Falha ao ler as figuras do quadro: %1").arg(motivo));
}

QByteArray ServicoQuadro::lerToken(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readLine(4096).trimmed();
}

int ServicoQuadro::executar(const OpcoesQuadro &opcoes)
{
    AcessoQuadro acesso;
    if (!opcoes.arquivoToken.isEmpty()) {
        const QByteArray token = lerToken(opcoes.arquivoToken);
        if (token.isEmpty()) {
            escrever(tr("Arquivo de token ilegível ou vazio: %1").arg(opcoes.arquivoToken));
            return 1;
        }
        acesso = AcessoQuadro(token);
    }
    Database db(QStringLiteral("Data_Base"));
    try {
        ConexaoQuadro::abrir(db, opcoes.parametrosConexao);
    } catch (const DbError &e) {
        escrever(tr("Não foi possível abrir o banco de dados somente para leitura: %1")
                     .arg(e.message()));
        return 1;
    }
    CacheQuadro cache(db, opcoes.empresa);
    ServidorQuadro servidor(cache, acesso);
    const quint16 porta = servidor.escutar(opcoes.endereco, opcoes.porta);
    if (porta == 0) {
        escrever(tr("Não foi possível escutar em %1:%2").arg(opcoes.endereco.toString())
                     .arg(opcoes.porta));
        return 1;
    }
    QString host = opcoes.endereco.toString();
    if (opcoes.endereco.protocol() == QAbstractSocket::IPv6Protocol)
        host = QLatin1Char('[') + host + QLatin1Char(']');
    // Tests and scripts read the port from this line.
    escrever(tr("Quadro da planta em http://%1:%2/").arg(host).arg(porta));
    return QCoreApplication::exec();
}
