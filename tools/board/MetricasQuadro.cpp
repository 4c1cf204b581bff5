/*
 * Writes the plant's figures as Prometheus gauges. One pass over the company's lines adds samples
 * to every family side by side, and the text is put together only afterwards, because the format
 * wants all samples of a metric in one group under its HELP and TYPE lines. The day, the activity
 * window and the state rule are those of the tiles, so both show the same picture.
 */
#include "MetricasQuadro.h"

#include "ConsultasQuadro.h"
#include "EstadoLinha.h"

#include "shift/ConsultasTurno.h"

#include <QList>
#include <QString>

namespace {

// A label value: backslash, double quote and line feed escaped.
QByteArray rotulo(const QString &v)
{
    QByteArray r = v.toUtf8();
    // The backslash has to be replaced first. Done last, it would double the ones just added: a"b
    // would become a\\"b, and the quote would end the label early.
    r.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n");
    return r;
}

QByteArray numero(double v)
{
    // Fifteen significant digits, since the default of six would turn 1234567.891 into
    // 1.23457e+06.
    return QByteArray::number(v, 'g', 15);
}

// Each sample holds its labels and value without the metric name, which is put in front when the
// text is written.
struct Familia
{
    QByteArray nome;
    QByteArray ajuda;
    QList<QByteArray> amostras;
};

} // namespace

QByteArray MetricasQuadro::texto(Database &db, int empresa)
{
    ConsultasQuadro quadro(db);
    ConsultasTurno turnos(db);
    const QDateTime agora = quadro.agora();
    const QDate dia = agora.date();
    const QHash<qint64, AtividadeDaLinha> atividades = quadro.atividade(
        QDateTime(dia.addDays(-1), QTime(0, 0)), QDateTime(dia.addDays(1), QTime(0, 0)));
    const QHash<qint64, int> pendentes = quadro.pendentes(empresa);

    Familia info{"torva_board_line_info", "A production line of the company (value 1).", {}};
    Familia gravadas{"torva_board_boxes_recorded_today",
                     "Boxes recorded today (the calendar day of the log rows).", {}};
    Familia recusadas{"torva_board_boxes_refused_today", "Boxes refused today.", {}};
    // Grams: the format's base unit (the tiles show the same weight in kg).
    Familia kg{"torva_board_recorded_weight_grams_today", "Net weight recorded today, in grams.",
               {}};
    Familia idade{"torva_board_last_box_age_seconds",
                  "Seconds since the line's newest log row (absent when none since yesterday).",
                  {}};
    Familia estado{"torva_board_line_state",
                   "The line's state: 1 for the one it is in, 0 for the others.", {}};
    Familia porCodigo{"torva_board_refusals_today",
                      "Boxes refused today by error code (\"unknown\": no code in the text).",
                      {}};
    Familia contingencia{"torva_board_integration_contingency",
                         "1 when the line's integration logs in contingency, 0 when online.", {}};
    Familia pendentesF{"torva_board_integration_pending_logs",
                       "Log entries of the line's open contingency still to be sent.", {}};
    static const QList<QByteArray> estados = {"running", "idle", "stopped", "notStarted"};

    for (const LinhaDoQuadro &l : quadro.linhas(empresa)) {
        const QByteArray id = "line=\"" + QByteArray::number(l.idLinha) + '"';
        const TotaisTurno totais = turnos.totais(Turno{l.idLinha, dia});
        const AtividadeDaLinha a = atividades.value(l.idLinha);
        info.amostras << "{" + id + ",name=\"" + rotulo(l.descricao) + "\"} 1";
        gravadas.amostras << "{" + id + "} " + QByteArray::number(totais.resumo.gravadas);
        recusadas.amostras << "{" + id + "} " + QByteArray::number(totais.resumo.recusadas);
        // Goes from kg to grams by way of whole milligrams, which drops floating-point noise:
        // 12.3456789 kg becomes 12345679 mg and is written as 12345.679.
        kg.amostras << "{" + id + "} " + numero(qRound64(totais.resumo.kgGravados * 1000000) / 1000.0);
        // A row written after agora was read would give a negative age, so the age is held at 0 or
        // more.
        if (a.ultimaCaixa.isValid())
            idade.amostras << "{" + id + "} "
                                  + numero(qMax<qint64>(0, a.ultimaCaixa.msecsTo(agora)) / 1000.0);
        const QByteArray atual = EstadoLinha::estadoDoDia(a, agora).toLatin1();
        // One sample of the four is 1 as long as estados holds each word estadoDoDia() can return.
        // A state added there but not here would leave the line with four zeros.
        for (const QByteArray &e : estados)
            estado.amostras << "{" + id + ",state=\"" + e + "\"} " + (e == atual ? "1" : "0");
        for (const RecusasDoCodigo &r : totais.recusas) {
            // Codes are padded to four digits, so 45 is written as "0045"; a negative code means
            // that none was found.
            const QByteArray codigo = r.codigo >= 0
                                          ? QByteArray::number(r.codigo).rightJustified(4, '0')
                                          : QByteArray("unknown");
            porCodigo.amostras << "{" + id + ",code=\"" + codigo + "\"} "
                                      + QByteArray::number(r.quantidade);
        }
        contingencia.amostras << "{" + id + "} " + (l.contingencia ? "1" : "0");
        // A line without an open contingency is absent from the hash and reports 0, so its series
        // does not break off.
        pendentesF.amostras << "{" + id + "} " + QByteArray::number(pendentes.value(l.idLinha));
    }

    QByteArray r;
    for (const Familia *f : {&info, &gravadas, &recusadas, &kg, &idade, &estado, &porCodigo,
                             &contingencia, &pendentesF}) {
        r += "# HELP " + f->nome + ' ' + f->ajuda + '\n';
        r += "# TYPE " + f->nome + " gauge\n";
        for (const QByteArray &a : f->amostras)
            r += f->nome + a + '\n';
    }
    return r;
}
