#include "FigurasTurno.h"

#include "db/Query.h"

#include <QCoreApplication>
#include <stdexcept>

namespace {

// The line's name by its key; false when there is no such line.
bool lerNomeLinha(Database &db, qint64 idLinha, QString &nome)
{
    Query q(&db);
    q.setSql(QStringLiteral("select descricao from torva_pcp.linha_producao"
                            " where id_linha_producao = :id_linha_producao"));
    q.setParam(QStringLiteral("id_linha_producao"), idLinha);
    q.open();
    if (q.isEmpty())
        return false;
    nome = q.field(0).asString();
    return true;
}

} // namespace

FigurasTurno FigurasTurno::ler(Database &db, const Turno &turno)
{
    FigurasTurno f;
    f.turno = turno;
    if (turno.idLinha != 0 && !lerNomeLinha(db, turno.idLinha, f.nomeLinha)) {
        const QString mensagem = QCoreApplication::translate(
            "RelatorioTurno", "A linha de produção %1 não existe.");
        throw std::runtime_error(mensagem.arg(turno.idLinha).toStdString());
    }
    const ConsultasTurno consultas(db);
    const TotaisTurno totais = consultas.totais(turno, 60);
    f.resumo = totais.resumo;
    f.recusas = totais.recusas;
    f.sobrepeso = totais.sobrepeso;
    f.horas = ConsultasTurno::horas(totais.intervalos);
    f.lotes = consultas.lotes(turno);
    return f;
}
