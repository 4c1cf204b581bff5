#pragma once

#include "EstadoCaixa.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

// The statements of the reading thread's cycle and recording. Each runs on the calling
// thread's connection of the database (the reading thread has its own).
namespace ComandosEstacao {

// Columns of a production line as the station reads them (Q_Empresa / Q_LinhaProducao).
QStringList colunasLinha();
// The lines the database user may run, with the filters of the window's line list; one line
// when idLinha is given (>= 0 for Q_LinhaProducao), every line for -1. The pseudo-line
// "TODAS" is not part of it.
QString sqlLinhasPermitidas(const Database &db, bool umaLinha);

// Q_LinhaProducao for one line: empty when the line is inactive, not automated, of a company
// the user may not use or not assigned to the user.
TLinhaConsulta BuscarLinhaProducao(Database &db, int idLinha);

// A lot entry is already linked to the pre-label (a recorded box).
bool CaixaJaUtilizada(Database &db, const QString &idPreEtiqueta);
// The pre-label (id_pre_etiqueta, id_linha_producao, amostra, data_coleta_amostra) and its
// line's codigo_empresa; empty when either is missing.
TLinhaConsulta BuscarPreEtiquetaLinha(Database &db, const QString &idPreEtiqueta);
// The pre-label alone, as the serial reading looks it up.
TLinhaConsulta BuscarPreEtiqueta(Database &db, const QString &idPreEtiqueta);
// The checks of a box's pre-label in one read: caixa_usada (1 when a lot entry is already
// linked to it), the pre-label (id_pre_etiqueta, id_linha_producao, amostra,
// data_coleta_amostra) with its line's codigo_empresa (null when the pre-label or its line is
// missing), linha_permitida (the line's key when Q_LinhaProducao gives it) with its
// imprime_etiqueta_erro, the company's sif, and the server's time (agora).
TLinhaConsulta BuscarValidacaoCaixa(Database &db, const QString &idPreEtiqueta);
// Inspection number of a company; null when it has none.
QVariant BuscarSif(Database &db, double codigoEmpresa);

// Next value of a sequence named Oracle-style.
double ProximoValor(Database &db, const QString &sequencia);

// One automatic-production log row; returns its key.
struct RegistroProducaoAutomatica
{
    QVariant idLinhaProducao;
    QVariant idPreEtiqueta;
    QVariant idLoteEntrada;
    QVariant dataProducao;
    QString stringPlc;
    QString mensagemErro;
    QVariant idTabelaPcp;
};
double InserirProducaoAutomatica(Database &db, const RegistroProducaoAutomatica &r);

// Expressions for the server's "now" and the database user inside a statement.
QString agoraSql(const Database &db);
QString usuarioSql(const Database &db);

// The database refused a second recorded box for one pre-label (the unique index over the
// recorded log rows).
bool ehCaixaDuplicada(const std::exception &e);

} // namespace ComandosEstacao
