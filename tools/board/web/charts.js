// Plain SVG charts for the line page: bars over time, horizontal bars by code, and a
// weights histogram with the item's limits drawn over it.
'use strict';

const Graficos = (() => {
  const NS = 'http://www.w3.org/2000/svg';

  function el(nome, atributos, pai) {
    const e = document.createElementNS(NS, nome);
    for (const [k, v] of Object.entries(atributos || {})) e.setAttribute(k, v);
    if (pai) pai.appendChild(e);
    return e;
  }

  function svg(largura, altura) {
    return el('svg', {viewBox: `0 0 ${largura} ${altura}`, class: 'grafico',
                      preserveAspectRatio: 'none', role: 'img'});
  }

  function texto(pai, x, y, conteudo, classe, ancora) {
    const t = el('text', {x, y, class: classe || 'rotulo', 'text-anchor': ancora || 'start'}, pai);
    t.textContent = conteudo;
    return t;
  }

  // series: [{rotulo, valores: [{chave, valor, classe}]}] stacked per column.
  function colunas(destino, colunasDados, rotuloDe) {
    const L = 600, A = 220, base = A - 24, topo = 10;
    const s = svg(L, A);
    const maximo = Math.max(1, ...colunasDados.map(c => c.partes.reduce((t, p) => t + p.valor, 0)));
    const n = Math.max(1, colunasDados.length);
    const w = (L - 40) / n;
    el('line', {x1: 36, y1: base, x2: L, y2: base, class: 'eixo'}, s);
    texto(s, 32, topo + 10, String(maximo), 'rotulo', 'end');
    colunasDados.forEach((c, i) => {
      let y = base;
      for (const p of c.partes) {
        const h = (base - topo) * p.valor / maximo;
        el('rect', {x: 38 + i * w, y: y - h, width: Math.max(1, w - 2), height: h,
                    class: p.classe}, s);
        y -= h;
      }
      if (n <= 12 || i % Math.ceil(n / 12) === 0)
        texto(s, 38 + i * w, A - 8, rotuloDe(c));
    });
    destino.replaceChildren(s);
  }

  // barras: [{rotulo, valor, titulo}] largest first.
  function barras(destino, itens) {
    const linha = 26, L = 600, A = Math.max(40, itens.length * linha + 10);
    const s = svg(L, A);
    const maximo = Math.max(1, ...itens.map(i => i.valor));
    itens.forEach((item, i) => {
      const y = 5 + i * linha;
      const w = (L - 260) * item.valor / maximo;
      texto(s, 4, y + 17, item.rotulo);
      const r = el('rect', {x: 200, y: y + 3, width: Math.max(1, w), height: linha - 8,
                            class: 'recusa'}, s);
      el('title', {}, r).textContent = item.titulo;
      texto(s, 206 + w, y + 17, String(item.valor));
    });
    destino.replaceChildren(s);
  }

  // h: {inicio, largura, faixas}, limites: [{valor, classe}]
  function histograma(destino, h, limites) {
    const L = 600, A = 220, base = A - 24, topo = 10;
    const s = svg(L, A);
    const n = h.faixas.length;
    if (!n) { destino.replaceChildren(s); return; }
    const maximo = Math.max(1, ...h.faixas);
    const w = (L - 40) / n;
    const xDe = v => 38 + (v - h.inicio) / h.largura * w;
    el('line', {x1: 36, y1: base, x2: L, y2: base, class: 'eixo'}, s);
    h.faixas.forEach((q, i) => {
      const alt = (base - topo) * q / maximo;
      el('rect', {x: 38 + i * w, y: base - alt, width: Math.max(1, w - 1), height: alt,
                  class: 'gravada'}, s);
    });
    for (const lim of limites) {
      const x = xDe(lim.valor);
      el('line', {x1: x, y1: topo, x2: x, y2: base, class: lim.classe}, s);
      texto(s, x, A - 8, lim.valor.toFixed(3), 'rotulo', 'middle');
    }
    destino.replaceChildren(s);
  }

  return {colunas, barras, histograma};
})();
