#pragma once

#include <QString>
#include <optional>

class Database;

// Which conveyor a station started on the pseudo-line "TODAS" (all lines) serves: the first
// supplier, in the order "Aplipack", "Torfresma", "WR Automação", that has an active
// automated line of an allowed company assigned to the user; its connection settings come
// from the first such line. No such line: the serial reader and scale.
namespace EsteiraDeteccaoTodas {

// A row of Q_ValidaTodasLinhasAplipack / ...Torfresma / ...WRAutomacao.
struct LinhaEsteira
{
    int id_linha_producao = 0;
    int codigo_empresa = 0;
    QString descricao;
    int timeout_pesagem = 0;
    QString host_automatizacao;
    int port_automatizacao = 0;
};

struct Deteccao
{
    QString fornecedor;                // empty: serial variant
    std::optional<LinhaEsteira> linha; // set with a supplier
};

// The first line of the supplier the user may run (ordered by description, then key).
std::optional<LinhaEsteira> primeiraLinha(Database &db, const QString &fornecedor,
                                          const QString &usuario);

Deteccao detectar(Database &db, const QString &usuario);

} // namespace EsteiraDeteccaoTodas
