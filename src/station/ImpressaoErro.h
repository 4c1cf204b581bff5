#pragma once

#include "labels/Etiqueta.h"

#include <QString>

struct ContextoEstacao;

// The error label of a refused box: the line's error layout filled with the key of the box's
// log row, so the operator can find the box's row in the grid. Runs on the calling thread's
// connection, after the box's log row is committed (the layout's statement reads it).
class ImpressaoErro
{
public:
    explicit ImpressaoErro(const ContextoEstacao &contexto);

    // Prints quantidade labels with the key text through the label generator and waits for
    // its end. idioma 0 prints in language 14. True when the generator ran to its end; false
    // on any failure (nothing raises: a failing error label never stops the station).
    bool Imprimir(int quantidade, const QString &chaveCaixa, double idioma, int idLinhaProducao);

    // The label request Imprimir sends for an error layout.
    TEtiqueta MontarEtiqueta(int quantidade, const QString &chaveCaixa, double idioma,
                             double idLayoutErro) const;

    // The line's error layout (id_layout_pre_etq_erro); 0 when it has none. Raises DbError.
    // Read once per start with the station's label cache.
    double LayoutErroDaLinha(int idLinhaProducao) const;
    double LerLayoutErro(int idLinhaProducao) const;

    // Language of the labels when the item has none.
    static constexpr int IdiomaPadrao = 14;

private:
    const ContextoEstacao &m_ctx;
};
