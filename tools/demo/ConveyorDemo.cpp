/*
 * Runs the station against a simulated conveyor and checks that it answers each box of a planned
 * batch. executar opens the database, plans the texts to send, prepares the simulator for the
 * chosen variant and only then starts the station, since preparing sets where the two will meet.
 * Boxes are sent one at a time: each waits for the station's signal, or for a time limit, before
 * its result is read from the records. The Esteira classes hide which side listens and which
 * connects. At the end the station is stopped, the report printed and the exit code taken from the
 * answers.
 */
#include "ConveyorDemo.h"
#include "DemoRegistros.h"

#include "AplipackSimulator.h"
#include "ConsoleDialogService.h"
#include "ConveyorClientSimulator.h"
#include "DemoDatabase.h"
#include "DemoReport.h"
#include "Monitor.h"
#include "PlcSimulator.h"
#include "ServicoEstacao.h"

#include "db/Database.h"
#include "db/Query.h"
#include "devices/PortNameMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTextStream>
#include <functional>

using namespace DemoRegistros;

namespace {

// Free pre-labels of the line with their alphanumeric codes and products.
struct Livre
{
    // Zero in a default-built entry, which planejar uses when it has no label to show.
    qint64 id = 0;
    QString alfa;
    QString produto;
};
QList<Livre> livres(int idLinha)
{
    Query q;
    q.addSql(QStringLiteral("SELECT pe.id_pre_etiqueta, pe.id_alfa, p.codigo_produto"));
    q.addSql(QStringLiteral("  FROM torva_pcp.pre_etiqueta pe"));
    q.addSql(QStringLiteral("  JOIN torva_ven.produto p"
                            " ON p.sequencial_produto = pe.sequencial_produto"));
    q.addSql(QStringLiteral(" WHERE pe.id_linha_producao = :linha"));
    q.addSql(QStringLiteral("   AND COALESCE(p.permite_peso_padrao, 0) = 0"));
    q.addSql(QStringLiteral("   AND COALESCE(pe.amostra, 'N') <> 'S'"));
    // Stricter than the list in BoxPlan.cpp: a log row of any outcome takes the label out, so one
    // that was refused here is not offered again on the next run.
    q.addSql(QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM torva_pcp.producao_automatica pa"));
    q.addSql(QStringLiteral("                    WHERE pa.id_pre_etiqueta = pe.id_pre_etiqueta)"));
    q.addSql(QStringLiteral(" ORDER BY pe.id_pre_etiqueta"));
    q.setParam(QStringLiteral("linha"), idLinha);
    q.open();
    QList<Livre> r;
    for (q.first(); !q.eof(); q.next())
        r.append({q.field(0).asLargeInt(), q.field(1).asString().trimmed(),
                  q.field(2).asString()});
    return r;
}

// Listening on port 0 lets the system pick a free port. The listener closes when the function
// returns, which leaves the port open for the station to listen on; the number is a choice, not a
// reservation. If listening fails, the result is 0.
quint16 portaLivre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// One box of the batch and what the conveyor sends for it.
struct CaixaEsteira
{
    CaixaPlanejada plano;
    QString texto;          // reading, message or error word as the conveyor sends it
    bool semRegistro = false; // the station must record nothing (a repeated text)
};

// Indexed by the number of good boxes so far, so the faults in between do not use up a weight.
const QList<double> kPesos = {12.345, 23.870, 18.215, 15.640, 21.905, 9.480, 27.150};

// The conveyor's text for a box: a box reading with its weight in grams, or for Aplipack
// its message with the pre-label's alphanumeric code.
QString texto(const QString &variante, const Livre &l, int pecas, double kg)
{
    if (variante == QLatin1String("aplipack"))
        return AplipackSimulator::mensagem(l.alfa, l.produto.toInt(), pecas, kg);
    // For product "12", pre-label 9069001, 5 pieces and 12.345 kg this gives
    // "0000000120009069001R1005%12345g". The weight is rounded rather than cut, because 12.345 *
    // 1000 may come out slightly below 12345 in floating point.
    return QStringLiteral("%1%2R10%3%")
               .arg(l.produto.toLongLong(), 9, 10, QLatin1Char('0'))
               .arg(l.id, 10, 10, QLatin1Char('0'))
               .arg(pecas, 2, 10, QLatin1Char('0'))
           + QString::number(qRound64(kg * 1000)) + QLatin1Char('g');
}

// Two good boxes, the supplier's faults, a repeated text, good boxes after that.
QList<CaixaEsteira> planejar(const QString &variante, int idLinha, int quantidade,
                             QString *aviso)
{
    QList<Livre> pres = livres(idLinha);
    QList<CaixaEsteira> caixas;
    // The last good box and its text are kept because the repeat and the used pre-label are built
    // from them. The first two positions are good boxes, so both are filled by the time they are
    // needed.
    Livre ultimaBoa;
    QString ultimoTexto;
    int bons = 0;
    for (int i = 0; i < quantidade; ++i) {
        CaixaEsteira c;
        c.plano.numero = i + 1;
        c.plano.pecas = 5 + i % 4;
        // Good boxes move this on, other kinds do not: boxes 1 and 2 get 12.345 and 23.870, and
        // boxes 3 to 8 all start from 18.215.
        const double kg = kPesos.at(bons % kPesos.size());
        // The faults sit at fixed places, so a batch needs at least seven boxes to show all five
        // of them.
        switch (i) {
        case 2: // the same text again: the conveyor repeats itself
            c.plano.tipo = TipoCaixa::TextoRepetido;
            c.plano.preEtiqueta = ultimaBoa.id;
            c.texto = ultimoTexto;
            c.semRegistro = true;
            break;
        case 3:
            c.plano.tipo = TipoCaixa::FalhaLeitorEsteira;
            // Three variants send an error word of their own. Any other sends a normal reading
            // with 0 pieces, for which it borrows the first free label without removing it;
            // value(0) gives an empty entry if the list has run out.
            if (variante == QLatin1String("aplipack"))
                c.texto = AplipackSimulator::naoLido();
            else if (variante == QLatin1String("torfresma"))
                c.texto = QStringLiteral("ERRO1");
            else if (variante == QLatin1String("wr"))
                c.texto = QStringLiteral("NO READ");
            else
                c.texto = texto(variante, pres.value(0), 0, kg); // no pieces counted
            break;
        case 4:
            c.plano.tipo = TipoCaixa::PreEtiquetaUsada;
            c.plano.preEtiqueta = ultimaBoa.id;
            // The label is the last good one, but in the plain reading the weight is half a kilo
            // higher: 18.215 becomes 18715g. The text thus differs from the repeated one, so the
            // station has to judge the pre-label itself.
            c.texto = texto(variante, ultimaBoa, c.plano.pecas, kg + 0.5);
            break;
        case 5:
            c.plano.tipo = TipoCaixa::PreEtiquetaDesconhecida;
            // The largest number that fits the ten digits of the reading. It is beyond 32 bits,
            // hence the LL suffix.
            c.plano.preEtiqueta = 9999999999LL;
            c.texto = texto(variante, Livre{9999999999LL, QStringLiteral("ZZ99999"),
                                            QStringLiteral("12")},
                            c.plano.pecas, kg);
            break;
        case 6:
            c.plano.tipo = TipoCaixa::PesoAcima;
            // Leaving the switch with an empty text ends the batch at the check below.
            if (pres.isEmpty())
                break;
            // The id is copied before takeFirst removes the entry. Removing it matters: a good box
            // that came later with the same label would no longer be a fresh one.
            c.plano.preEtiqueta = pres.first().id;
            c.texto = texto(variante, pres.takeFirst(), c.plano.pecas, 45.0);
            break;
        default:
            c.plano.tipo = TipoCaixa::Boa;
            if (pres.isEmpty())
                break;
            // Kept for the later faults as well as for this box.
            ultimaBoa = pres.takeFirst();
            c.plano.preEtiqueta = ultimaBoa.id;
            c.texto = texto(variante, ultimaBoa, c.plano.pecas, kg);
            ultimoTexto = c.texto;
            ++bons;
        }
        // With no text to send, planning stops here and the boxes planned so far are returned.
        // This differs from planejarLote, which skips the box and goes on. The break leaves the
        // loop, as the switch is already closed.
        if (c.texto.isEmpty()) {
            *aviso = QStringLiteral("the line has no more unused pre-labels");
            break;
        }
        c.plano.leitura = c.texto;
        c.plano.pesoBruto = kg;
        caixas.append(c);
    }
    return caixas;
}

// The conveyor of each variant, played by its simulator.
class Esteira
{
public:
    // Virtual because executar deletes the conveyor through a pointer to this base.
    virtual ~Esteira() = default;
    // Before the station starts: the line's connection settings point at the simulator.
    virtual bool preparar(int idLinha, const QString &pasta, QString *erro) = 0;
    // After it started.
    virtual bool conectar(QString *) { return true; }
    virtual void enviar(const QString &texto) = 0;
    // What the conveyor got back since the last call (Torfresma, WR).
    virtual QByteArray respostas() { return {}; }
    // Asked for after preparar, which is where the port becomes known.
    virtual QString descricao() const = 0;
};

// Changes the line's row in the demo database, so it has to run before the station starts on that
// line. The values stay until another run sets its own port.
void apontarLinha(int idLinha, quint16 porta)
{
    Query q;
    q.setSql(QStringLiteral("UPDATE torva_pcp.linha_producao SET host_automatizacao = '127.0.0.1',"
                            " port_automatizacao = :porta WHERE id_linha_producao = :linha"));
    q.setParam(QStringLiteral("porta"), porta);
    q.setParam(QStringLiteral("linha"), idLinha);
    q.execSQL();
}

// The station reads this conveyor through a tag client, so neither the line's row nor a connection
// step is involved: preparar ignores the line, and conectar keeps its default of true. The
// simulator is found through a file whose path is put in the environment.
class EsteiraAsuan : public Esteira
{
public:
    bool preparar(int, const QString &pasta, QString *erro) override
    {
        if (!m_plc.start()) {
            *erro = QStringLiteral("the PLC simulator cannot listen");
            return false;
        }
        // The tag client finds the simulator through this file.
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("tagservers.conf"));
        QFile f(arquivo);
        // Truncating drops the entry of an earlier run, which could name a port that is no longer
        // in use.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *erro = QStringLiteral("cannot write ") + arquivo;
            return false;
        }
        f.write(m_plc.tagServerText().toUtf8());
        // Set for this process only, and before the station starts. The file is closed, and so
        // completely written, when f goes out of scope at the end of this method.
        qputenv("TORVA_TAGSERVERS", arquivo.toLocal8Bit());
        return true;
    }
    void enviar(const QString &texto) override { m_plc.queueReading(texto); }
    QString descricao() const override
    {
        return QStringLiteral("PLC simulator (Modbus TCP) %1 on 127.0.0.1:%2")
            .arg(m_plc.serverName())
            .arg(m_plc.port());
    }

private:
    PlcSimulator m_plc;
};

// Here the simulator listens and the station connects to it. preparar must start listening first,
// because the port it gets is the one written to the line's row.
class EsteiraAplipack : public Esteira
{
public:
    bool preparar(int idLinha, const QString &, QString *erro) override
    {
        m_porta = m_sim.startTcp();
        if (!m_porta) {
            *erro = QStringLiteral("the Aplipack simulator cannot listen");
            return false;
        }
        apontarLinha(idLinha, m_porta);
        return true;
    }
    bool conectar(QString *erro) override
    {
        // The station connects on its own once started, so this only waits, for up to five
        // seconds, until a client shows up.
        if (aguardar(5000, [this] { return m_sim.clientCount() > 0; }))
            return true;
        *erro = QStringLiteral("the station did not connect to the Aplipack simulator");
        return false;
    }
    void enviar(const QString &texto) override { m_sim.sendMessage(texto); }
    QString descricao() const override
    {
        return QStringLiteral("Aplipack simulator on 127.0.0.1:%1 (the station is its client)")
            .arg(m_porta);
    }

private:
    AplipackSimulator m_sim;
    quint16 m_porta = 0;
};

// The reverse of the Aplipack case: the station listens and the simulator connects to it. preparar
// can only choose the port and write it to the line; the connection has to wait for conectar, when
// the station is running. It serves both the torfresma and wr variants.
class EsteiraConversor : public Esteira
{
public:
    bool preparar(int idLinha, const QString &, QString *) override
    {
        m_porta = portaLivre();
        apontarLinha(idLinha, m_porta);
        return true;
    }
    bool conectar(QString *erro) override
    {
        // The condition itself tries to connect, so an attempt made before the station is
        // listening does not end the wait; only the five-second limit does.
        if (aguardar(5000, [this] {
                return m_sim.connectToStation(QStringLiteral("127.0.0.1"), m_porta, 200);
            }))
            return true;
        *erro = QStringLiteral("the conveyor simulator cannot reach the station's port %1")
                    .arg(m_porta);
        return false;
    }
    void enviar(const QString &texto) override { m_sim.send(texto); }
    QByteArray respostas() override { return m_sim.takeAnswers(); }
    QString descricao() const override
    {
        return QStringLiteral("conveyor client simulator -> station's server on 127.0.0.1:%1")
            .arg(m_porta);
    }

private:
    ConveyorClientSimulator m_sim;
    quint16 m_porta = 0;
};

} // namespace

// Each variant has its own line in the demo plant. An unknown name gives 0, and executar then
// looks for a line of that number.
int ConveyorDemo::linha(const QString &variante)
{
    if (variante == QLatin1String("asuan"))
        return 901;
    if (variante == QLatin1String("aplipack"))
        return 902;
    if (variante == QLatin1String("torfresma"))
        return 903;
    if (variante == QLatin1String("wr"))
        return 904;
    return 0;
}

// Returns 2 when the database settings cannot be read, and 1 when the plant, the simulator or the
// station cannot be used, when a box is not answered as expected, or when no box was run. Only a
// batch with each box answered returns 0.
int ConveyorDemo::executar(const DemoOptions &opcoes, ConsoleDialogService &dialogos)
{
    QString senha, erro;
    const QStringList parametros = DemoDatabase::parametros(opcoes.databasePath, &senha, &erro);
    if (parametros.isEmpty()) {
        err() << "torva-demo: " << erro << Qt::endl;
        return 2;
    }
    const int idLinha = linha(opcoes.variant);
    // Declared outside the try block because the station uses the connection long after planning
    // is done.
    std::unique_ptr<Database> db;
    QList<CaixaEsteira> caixas;
    QString aviso;
    QString descricaoLinha, fornecedor;
    try {
        db = ServicoEstacao::abrirBanco(parametros, senha, DemoDatabase::Empresa);
        Query q;
        q.setSql(QStringLiteral("SELECT descricao, fornecedor_esteira_automat"
                                " FROM torva_pcp.linha_producao WHERE id_linha_producao = :l"));
        q.setParam(QStringLiteral("l"), idLinha);
        q.open();
        if (q.isEmpty()) {
            err() << "torva-demo: the demo plant has no line " << idLinha << Qt::endl;
            return 1;
        }
        descricaoLinha = q.field(0).asString();
        fornecedor = q.field(1).asString();
        // Planned before the station starts, so the free labels are read while it cannot yet
        // record any box.
        caixas = planejar(opcoes.variant, idLinha, opcoes.boxes, &aviso);
    } catch (const std::exception &e) {
        err() << "torva-demo: the demo plant cannot be used: " << e.what() << Qt::endl;
        return 1;
    }

    QDir().mkpath(opcoes.outputDir);
    const QString arquivoImpressora = QDir(opcoes.outputDir).filePath(QStringLiteral("LPT1.prn"));
    // Removes the output of an earlier run, so the report covers only the labels of this one.
    QFile::remove(arquivoImpressora);
    // From here on LPT1 stands for this file; it is set before the station is started.
    PortNameMap::setOverride(QStringLiteral("LPT1"), arquivoImpressora);

    std::unique_ptr<Esteira> esteira;
    if (opcoes.variant == QLatin1String("asuan"))
        esteira = std::make_unique<EsteiraAsuan>();
    else if (opcoes.variant == QLatin1String("aplipack"))
        esteira = std::make_unique<EsteiraAplipack>();
    else
        esteira = std::make_unique<EsteiraConversor>();
    // Must come before the station starts, because it sets the address or the tag file the station
    // connects with.
    if (!esteira->preparar(idLinha, opcoes.outputDir, &erro)) {
        err() << "torva-demo: " << erro << Qt::endl;
        return 1;
    }
    Monitor::plain(QStringLiteral("Station %1 of company %2, line %3 \"%4\", conveyor \"%5\"")
                       .arg(DemoDatabase::Estacao)
                       .arg(DemoDatabase::Empresa)
                       .arg(idLinha)
                       .arg(descricaoLinha, fornecedor));
    Monitor::plain(QStringLiteral("  conveyor: ") + esteira->descricao());
    Monitor::plain(QStringLiteral("  printer LPT1 -> %1, %2 boxes")
                       .arg(arquivoImpressora)
                       .arg(caixas.size()));
    if (!aviso.isEmpty())
        Monitor::plain(QStringLiteral("  note: ") + aviso);

    // Built after the connection and the conveyor, and so destroyed before them, which keeps both
    // alive for as long as the station exists.
    ServicoEstacao servico(*db);
    // Counts the station's grid updates. The loop takes one more than before as the sign that the
    // box is finished.
    int caixasTerminadas = 0;
    bool encerrado = false;
    // Both signals are connected before iniciar, so that none sent during the start is missed.
    QObject::connect(&servico.estacao(), &EstacaoProducao::atualizarGrade,
                     [&caixasTerminadas] { ++caixasTerminadas; });
    QObject::connect(&servico, &ServicoEstacao::encerrado, [&encerrado](int) { encerrado = true; });
    if (!servico.iniciar(idLinha, {}, DemoDatabase::Estacao)) {
        err() << "torva-demo: the station refused to start: " << servico.mensagem() << Qt::endl;
        return 1;
    }
    // The station is already running at this point, so a failed connection must stop it and wait
    // for its end, at most ten seconds, before the local objects go away.
    if (!esteira->conectar(&erro)) {
        err() << "torva-demo: " << erro << Qt::endl;
        servico.parar();
        aguardar(10000, [&encerrado] { return encerrado; });
        return 1;
    }

    QList<ResultadoCaixa> resultados;
    for (const CaixaEsteira &caixa : std::as_const(caixas)) {
        ResultadoCaixa r;
        r.plano = caixa.plano;
        Monitor::plain();
        Monitor::line(QStringLiteral("demo: box %1 of the batch, %2, conveyor sends \"%3\"")
                          .arg(caixa.plano.numero)
                          .arg(descricaoTipo(caixa.plano.tipo), caixa.texto));
        // This mark and the counter below are taken before sending. Taken afterwards, they could
        // already include the new box, and its answer would be missed.
        const qint64 desde = ultimoRegistro();
        const int antes = caixasTerminadas;
        // A condition that is never true makes this a plain pause of 150 ms.
        aguardar(150, [] { return false; });
        esteira->enviar(caixa.texto);
        // For a repeated text success means that nothing is recorded, so there is no signal to
        // wait for. The wait is 1.5 seconds instead of 20, and the records read below decide.
        if (caixa.semRegistro) {
            // Nothing may happen: give the station the time a box takes, then look.
            aguardar(1500, [&] { return caixasTerminadas > antes || encerrado; });
            r.respondeu = !encerrado;
        } else {
            // The end of the station also stops the wait, so that it does not last the full 20
            // seconds, but it does not count as an answer.
            r.respondeu = aguardar(20000, [&] { return caixasTerminadas > antes || encerrado; })
                          && !encerrado;
        }
        aguardar(200, [] { return false; }); // the answer on its way back
        // Reads what was recorded after the mark taken before sending; the pause above comes
        // first.
        lerVeredito(r, desde);
        // Fetched after each box, so that the bytes shown belong to this box and not to the next.
        const QByteArray resposta = esteira->respostas();
        if (!resposta.isEmpty())
            Monitor::line(QStringLiteral("demo: the conveyor got \"%1\"")
                              .arg(QString::fromLatin1(resposta)));
        if (caixa.semRegistro && !r.mensagens.isEmpty())
            r.respondeu = false; // a repeated text must not become a box
        resultados.append(r);
        // With the station gone the remaining boxes could not be answered. The result of this one
        // is already in the list, so the report still shows it.
        if (encerrado)
            break;
    }
    servico.parar();
    // Waits for the station's own signal, for at most 20 seconds, because parar only asks it to
    // stop.
    aguardar(20000, [&encerrado] { return encerrado; });
    // Objects marked with deleteLater normally go when control returns to the event loop, which
    // does not happen again here. They are deleted now, while the station and the database
    // connection still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Printed after the station was stopped, so the printer file is read once no more boxes are
    // being sent.
    DemoReport::imprimir(resultados, QStringLiteral("LPT1"), arquivoImpressora,
                         dialogos.shownCount());
    // One box without the expected answer is enough to fail the run; a correctly refused box
    // counts as answered.
    for (const ResultadoCaixa &r : std::as_const(resultados))
        if (!r.respondeu)
            return 1;
    // An empty batch proves nothing, so it counts as a failure too.
    return resultados.isEmpty() ? 1 : 0;
}
